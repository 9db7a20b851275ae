#include "HostileFiles.h"
#include "RunLoopUntil.h"
#include "SettingsFiles.h"
#include "SettingsStore.h"
#include "StandaloneSettings.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace
{
using reso::standalone::SettingsStore;

struct Hostile
{
    const char* what;
    std::function<bool (const juce::File&)> make;
};

bool writeText (const juce::File& file, const char* text)
{
    return file.replaceWithText (text);
}

const Hostile hostileFiles[] = {
    { "a FIFO", kirne::test::makeFifo },
    { "a link to /dev/zero", kirne::test::makeLinkToZeros },
    { "a negative state size",
      [] (const juce::File& f) { return writeText (f, "<PROPERTIES><VALUE name=\"filterState\" val=\"-1.AAAA\"/></PROPERTIES>"); } },
    { "text that is not well-formed", [] (const juce::File& f) { return writeText (f, "<PROPERTIES><VALUE"); } },
};

class SettingsStoreTest : public ::testing::Test
{
protected:
    juce::File settingsFile() const { return SettingsStore::defaultFile (home.path()); }

    // What the Standalone window writes at start and when it goes.
    static void setAsTheWindowDoes (SettingsStore& store)
    {
        store.setValue ("filterState", "3.AAAA");
        store.setValue ("windowX", 10);
        store.setValue ("windowY", 20);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    kirne::test::TempHome home;
};

TEST_F (SettingsStoreTest, ItsPathIsTheFrameworksDefault)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "KIRNE";
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    EXPECT_EQ (settingsFile(), options.getDefaultFile());
    EXPECT_EQ (settingsFile().getFullPathName(), home.path().getFullPathName() + "/.config/KIRNE.settings");
}

// A file that fails the check reads as empty, and a run that changes nothing,
// even one whose window writes its usual values, leaves it exactly as it was.
TEST_F (SettingsStoreTest, ARunWithoutAChangeLeavesAHostileFileUntouched)
{
    for (const auto& hostile : hostileFiles)
    {
        SCOPED_TRACE (hostile.what);
        const auto file = settingsFile();
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (hostile.make (file));
        const auto before = kirne::test::entryOf (file);
        {
            SettingsStore store (file);
            EXPECT_EQ (store.getAllProperties().size(), 0);
            setAsTheWindowDoes (store);
            store.markUnchanged();
            setAsTheWindowDoes (store);
            // Set to something else and back again is no change either.
            store.setValue ("windowX", 11);
            store.setValue ("windowX", 10);
            EXPECT_TRUE (store.saveIfChanged());
        }
        EXPECT_TRUE (kirne::test::sameEntry (before, kirne::test::entryOf (file)));
        ::unlink (file.getFullPathName().toRawUTF8());
    }
}

// A real change replaces a hostile file with a whole file of the framework's
// format, which this store and the framework's own properties file both read back.
TEST_F (SettingsStoreTest, ARealChangeReplacesAHostileFile)
{
    for (const auto& hostile : hostileFiles)
    {
        SCOPED_TRACE (hostile.what);
        const auto file = settingsFile();
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (hostile.make (file));
        {
            SettingsStore store (file);
            setAsTheWindowDoes (store);
            store.markUnchanged();
            store.setValue ("windowX", 500);
        }
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_FALSE (file.isSymbolicLink());
        const auto values = reso::standalone::readSettings (file);
        ASSERT_TRUE (values.has_value());
        EXPECT_EQ ((*values)["windowX"], "500");
        EXPECT_EQ ((*values)["filterState"], "3.AAAA");
        EXPECT_EQ (*values, kirne::test::readFrameworkSettings (file));
        file.deleteFile();
    }
}

struct BadValue
{
    const char* key;
    const char* bad;
    // What the program holds for the key once it has started without it.
    const char* held;
};

// A file with one value that fails its check loads the others. The program's own
// value for the key left out, set as it starts, is no change, so the file stays
// as it was; a real change then writes every value as the program holds it, that
// key's included.
TEST_F (SettingsStoreTest, AFileWithABadValueLoadsTheRestAndStaysUntilARealChange)
{
    const BadValue cases[] = {
        { "audioSetup", "<X/>", "" },
        { "filterState", "-1.AAAA", "3.AAAA" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto file = settingsFile();
        auto written = kirne::test::frameworkSettingsValues();
        written.set (c.key, c.bad);
        ASSERT_TRUE (kirne::test::writeFrameworkSettings (file, written));
        const auto before = kirne::test::entryOf (file);
        auto loaded = written;
        loaded.remove (c.key);
        {
            SettingsStore store (file);
            EXPECT_EQ (store.getAllProperties(), loaded);
            store.setValue (c.key, c.held);
            store.markUnchanged();
            store.setValue (c.key, c.held);
            EXPECT_TRUE (store.saveIfChanged());
        }
        EXPECT_TRUE (kirne::test::sameEntry (before, kirne::test::entryOf (file)));

        {
            SettingsStore store (file);
            store.setValue (c.key, c.held);
            store.markUnchanged();
            store.setValue ("windowX", 500);
        }
        auto expected = loaded;
        expected.set (c.key, c.held);
        expected.set ("windowX", "500");
        EXPECT_EQ (reso::standalone::readSettings (file), std::optional (expected));
        EXPECT_EQ (kirne::test::readFrameworkSettings (file), expected);
        file.deleteFile();
    }
}

// A file the framework wrote loads whole; saved again after a change, the
// framework reads every value back as it was, and the XML value as XML.
TEST_F (SettingsStoreTest, KeepsTheFrameworksFormat)
{
    const auto file = settingsFile();
    const auto written = kirne::test::frameworkSettingsValues();
    ASSERT_TRUE (kirne::test::writeFrameworkSettings (file, written));
    const auto before = kirne::test::entryOf (file);
    {
        SettingsStore store (file);
        EXPECT_EQ (store.getAllProperties(), written);
        EXPECT_TRUE (store.saveIfChanged());
    }
    EXPECT_TRUE (kirne::test::sameEntry (before, kirne::test::entryOf (file)));

    {
        SettingsStore store (file);
        store.setValue ("windowY", 78);
    }
    auto expected = written;
    expected.set ("windowY", "78");
    EXPECT_EQ (kirne::test::readFrameworkSettings (file), expected);
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (text.contains ("<VALUE name=\"audioSetup\">"));
    EXPECT_TRUE (text.contains ("<DEVICESETUP"));
}

// A value that reads as XML the reader would refuse as an element is kept as text.
TEST_F (SettingsStoreTest, KeepsXmlMixingTextAndElementsAsText)
{
    const auto file = settingsFile();
    const juce::String mixed ("<a>t<b><c/></b></a>");
    {
        SettingsStore store (file);
        store.setValue ("note", mixed);
    }
    const auto values = reso::standalone::readSettings (file);
    ASSERT_TRUE (values.has_value());
    EXPECT_EQ ((*values)["note"], mixed);
}

// A change is written a few seconds later without waiting for the program to end.
TEST_F (SettingsStoreTest, AChangeIsSavedSoonAfter)
{
    const auto file = settingsFile();
    SettingsStore store (file);
    store.markUnchanged();
    store.setValue ("shouldMuteInput", false);
    EXPECT_TRUE (kirne::test::runLoopUntil ([&file] { return file.existsAsFile(); }));
    const auto values = reso::standalone::readSettings (file);
    ASSERT_TRUE (values.has_value());
    EXPECT_EQ ((*values)["shouldMuteInput"], "0");
}
} // namespace
