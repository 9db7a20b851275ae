/*
 * Checks which folder the support files are placed in for different values of HOME, and which
 * editor window the processor hands out when text the framework would read is not valid UTF-8.
 * Both table tests set one environment variable per row and then ask the code under test again, so
 * the answers have to follow the environment as it is at that moment. The expected fallback home
 * is read from the password database rather than written down.
 */
#include "BootLog.h"
#include "PlainEditor.h"
#include "PluginProcessor.h"
#include "ScopedEnvironment.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <pwd.h>

namespace
{
using kirne::test::ScopedVariable;
using kirne::test::ScopedWorkingFolder;

std::optional<std::string> passwdHome()
{
    const auto* entry = ::getpwuid (::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr)
        return std::nullopt;
    // Copied out because getpwuid returns storage that a later call may overwrite.
    return std::string (entry->pw_dir);
}

const std::string notUtf8Home = "/tmp/h" + std::string (11, '\x80');
// Forty overlong pairs after the prefix, 85 bytes in all; a decoder that accepts overlong forms
// would take them for characters.
const std::string overlongHome = [] {
    std::string text = "/tmp/";
    for (int i = 0; i < 40; ++i)
        text += "\xc0\x81";
    return text;
}();
} // namespace

// An unset or empty HOME falls back to the password database. A value that is present but relative
// or not strict UTF-8 gives no folder at all, and must not fall back.
TEST (SupportFolder, FoundFromAStrictlyReadHomeOnly)
{
    kirne::test::TempHome home;
    const auto valid = home.path().getFullPathName().toStdString();
    const auto fromPasswd = passwdHome();
    ASSERT_TRUE (fromPasswd.has_value());

    const struct
    {
        const char* what;
        std::optional<std::string> home;
        std::optional<std::string> expected; // the home the folder lies in; none: no folder
    } cases[] {
        { "valid", valid, valid },
        { "unset", std::nullopt, fromPasswd },
        { "empty", "", fromPasswd },
        { "relative", "relative-home", std::nullopt },
        { "not UTF-8", notUtf8Home, std::nullopt },
        { "overlong", overlongHome, std::nullopt },
        { "lone surrogate", "/tmp/\xed\xa0\x80", std::nullopt },
        { "truncated", "/tmp/\xe2\x82", std::nullopt },
    };
    for (const auto& c : cases)
    {
        ScopedVariable variable ("HOME", c.home);
        const auto root = reso::PresetBank::defaultRoot();
        // A row without an expected home maps to a default juce::File, whose path is empty, so the
        // root has to be empty as well.
        const auto expected = c.expected.has_value()
                                  ? juce::File (juce::String::fromUTF8 (c.expected->c_str())).getChildFile (".config/Dravik/KIRNE")
                                  : juce::File();
        EXPECT_EQ (root.getFullPathName(), expected.getFullPathName()) << c.what;
    }
}

TEST (SupportFolder, UserDirsFileIsNeverRead)
{
    // A line that moves the configuration folder, towards a folder that exists: the
    // support folder stays where it is for everyone else.
    kirne::test::TempHome home;
    const auto elsewhere = home.path().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_TRUE (home.path().getChildFile (".config").createDirectory());
    ASSERT_TRUE (home.path().getChildFile (".config/user-dirs.dirs")
                     .replaceWithText ("XDG_CONFIG_HOME=\"" + elsewhere.getFullPathName() + "\"\n"));
    EXPECT_EQ (reso::PresetBank::defaultRoot(), home.path().getChildFile (".config/Dravik/KIRNE"));
    EXPECT_EQ (reso::bootLogFile(), home.path().getChildFile (".config/Dravik/KIRNE/boot.log"));
}

// The framework's font list reads these itself the first time a typeface is made,
// so while any of them is unreadable the processor's window is the plain one,
// which makes none; a host still always gets a window.
TEST (ProcessorWindow, PlainWhereTheFrameworkWouldReadUncheckedText)
{
    juce::ScopedJuceInitialiser_GUI juce;
    kirne::test::TempHome home;
    // Built once, before any variable changes, so createEditor must look at the environment on
    // each call; an answer kept from construction would fail the rows that expect the plain
    // window.
    reso::ViziVidudodiv processor;

    const auto isPlain = [&processor] (const char* what)
    {
        EXPECT_TRUE (processor.hasEditor()) << what;
        // Owned by this lambda, so each editor is gone before the next is made and before the
        // processor is destroyed, as the framework requires.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        EXPECT_NE (editor, nullptr) << what;
        return dynamic_cast<reso::PlainEditor*> (editor.get()) != nullptr;
    };

    const struct
    {
        const char* variable;
        std::optional<std::string> value;
        // False where the plain window is expected. What counts here is the encoding: a relative
        // or empty HOME still gets the full window, although the support folder refuses the
        // relative one.
        bool safe;
    } cases[] {
        { "HOME", notUtf8Home, false },
        { "HOME", overlongHome, false },
        { "HOME", "", true },
        { "HOME", "relative-home", true },
        { "HOME", std::nullopt, true },
        { "XDG_DATA_HOME", "/tmp/\x80", false },
        { "XDG_DATA_HOME", "/tmp/data", true },
        { "JUCE_FONT_PATH", "/tmp/\xc0\x81", false },
        { "JUCE_FONT_PATH", std::nullopt, true },
    };
    for (const auto& c : cases)
    {
        ScopedVariable variable (c.variable, c.value);
        EXPECT_EQ (isPlain (c.variable), ! c.safe) << c.variable;
    }

    // A folder name of eight stray continuation bytes. The table's variables are out of scope by
    // now, so the working folder is what has to bring up the plain window.
    ScopedWorkingFolder work (home.path().getFullPathName().toStdString() + "/" + std::string (8, '\x80'));
    ASSERT_TRUE (work.entered);
    EXPECT_TRUE (isPlain ("working folder"));
}
