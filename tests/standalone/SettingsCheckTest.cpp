/*
 * Checks how the standalone program's settings file is read: which files are refused whole, which
 * single values are dropped while the rest hold, and which limits are still accepted. The tests
 * put a file at the settings path of a temporary home, call readSettings and, for many cases,
 * compare the file's entry before and after to show that reading changed nothing. Files written by
 * the framework serve as the reference for what a good file must yield. The last test leaves files
 * aside and checks the saved-state text format against the framework's encoder.
 */
#include "HostileFiles.h"
#include "SettingsFiles.h"
#include "StandaloneSettings.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace
{
using reso::standalone::maxSettingsBytes;
using reso::standalone::readSettings;

std::string nested (int depth)
{
    std::string text;
    // A level takes 7 bytes, 3 to open and 4 to close, so the million-level case needs 7,000,000;
    // reserving them avoids repeated growth.
    text.reserve ((size_t) depth * 7 + 64);
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// The text goes into the attribute unescaped, so it must not contain a quote, an ampersand or a
// less-than sign, or the file itself would no longer be well-formed.
std::string stateEntry (const std::string& text)
{
    return "<VALUE name=\"filterState\" val=\"" + text + "\"/>";
}

// The setup is a child element of VALUE here, unlike the state, which sits in a val attribute.
std::string setupEntry (const std::string& attributes)
{
    return "<VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\" " + attributes + "/></VALUE>";
}

std::string stateValue (const std::string& text)
{
    return kirne::test::propertiesWith (stateEntry (text));
}

std::string setupValue (const std::string& attributes)
{
    return kirne::test::propertiesWith (setupEntry (attributes));
}

// One way to fill the settings path. A function rather than bytes, because some cases are not
// regular files; it returns false if the entry could not be made.
struct Case
{
    const char* what;
    std::function<bool (const juce::File&)> make;
};

bool writeBytes (const juce::File& file, const std::string& bytes)
{
    return file.replaceWithData (bytes.data(), bytes.size());
}

// Wraps fixed bytes as a maker for the table. The lambda holds its own copy, so the string passed
// in may be a temporary.
std::function<bool (const juce::File&)> text (std::string bytes)
{
    return [bytes] (const juce::File& file) { return writeBytes (file, bytes); };
}

class SettingsCheck : public ::testing::Test
{
protected:
    // Creates the .config folder up front, so that a case can place an entry of any kind at the
    // settings path.
    SettingsCheck() { settingsFile().getParentDirectory().createDirectory(); }

    juce::File settingsFile() const { return home.path().getChildFile (".config/KIRNE.settings"); }

    kirne::test::TempHome home;
};

// Each file reads as absent, returns at once and is left exactly as it was.
TEST_F (SettingsCheck, HostileFilesReadAsAbsentAndStayUntouched)
{
    const Case cases[] = {
        { "a FIFO", kirne::test::makeFifo },
        { "a link to /dev/zero", kirne::test::makeLinkToZeros },
        { "a folder", [] (const juce::File& f) { return f.createDirectory().wasOk(); } },
        { "1 GiB that starts like a settings file",
          [] (const juce::File& f) { return kirne::test::makeSparseHuge (f, "<PROPERTIES>"); } },
        { "one byte over the cap",
          [] (const juce::File& f)
          {
              auto bytes = kirne::test::propertiesWith ("<VALUE name=\"windowX\" val=\"1\"/>");
              // Pads with spaces before the last byte until the size is exactly the cap plus one.
              // The same padding up to the cap itself is accepted in ValuesAtTheLimitsAreKept, so
              // the extra byte is what gets this file refused.
              bytes.insert (bytes.size() - 1, (size_t) maxSettingsBytes + 1 - bytes.size(), ' ');
              return writeBytes (f, bytes);
          } },
        { "1 000 000 nested elements", text (kirne::test::propertiesWith (nested (1000000))) },
        { "nesting one past the reader's depth", text (kirne::test::propertiesWith (nested (64))) },
        { "text beside an element that has its own",
          text (kirne::test::propertiesWith ("<VALUE name=\"x\"><a>t<b><c/></b></a></VALUE>")) },
        { "text beside an element with many attributes",
          text (kirne::test::propertiesWith ("<VALUE name=\"x\"><a>t<b p=\"" + std::string (80, 'p') + "\" q=\"1\"/></a></VALUE>")) },
        { "another root element", text ("<SETTINGS><VALUE name=\"windowX\" val=\"1\"/></SETTINGS>") },
        { "the framework's binary form", text (std::string ("PORP\0\0\0\0", 8)) },
        { "bytes that are not UTF-8", text (kirne::test::propertiesWith ("<VALUE name=\"windowX\" val=\"\xc0\x81\"/>")) },
        { "an entity declaration",
          text ("<!DOCTYPE p [<!ENTITY e \"x\">]><PROPERTIES><VALUE name=\"windowX\" val=\"&e;\"/></PROPERTIES>") },
        { "text that is not well-formed", text ("<PROPERTIES><VALUE name=\"windowX\" val=\"1\">") },
        { "an empty file", text ("") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = settingsFile();
        ASSERT_TRUE (c.make (file));
        // Taken after the entry is made and before it is read, so a difference later on can only
        // come from the reading.
        const auto before = kirne::test::entryOf (file);

        EXPECT_FALSE (readSettings (file).has_value());
        EXPECT_TRUE (kirne::test::sameEntry (before, kirne::test::entryOf (file)));

        // The path must be free for the next case. A folder needs the recursive delete; unlink
        // removes the entry itself, so the link goes and not the device it points to.
        if (file.isDirectory())
            file.deleteRecursively();
        else
            ::unlink (file.getFullPathName().toRawUTF8());
    }
    // The path is empty now: a file that does not exist gives the same answer as the refused ones.
    EXPECT_FALSE (readSettings (settingsFile()).has_value());
}

// A settings entry that must be dropped. The key names the value it stands in for, which is
// removed from the expected result.
struct BadValue
{
    const char* what;
    const char* key;
    std::string entry;
};

// A value that fails its own check reads as never saved; the file's other values
// still hold, so a bad device setup does not also lose the plug-in's state and
// the window's place. The file is left as it was.
TEST_F (SettingsCheck, AValueFailingItsCheckReadsAsNotSavedAndTheOthersHold)
{
    // Three bytes are 24 bits, or four characters of six bits, so "3.AAAA" would be valid and the
    // state rows break it one way at a time. 4294967296 is 2^32 and would wrap to 0 in 32 bits.
    // The setup nested 200 deep is escaped inside its attribute, so the file as a whole stays
    // well-formed and shallow, and the depth appears once the value itself is parsed.
    const BadValue cases[] = {
        { "a negative state size", "filterState", stateEntry ("-1.AAAA") },
        { "a state size past any int", "filterState", stateEntry ("99999999999.AAAA") },
        { "a state size past any unsigned int", "filterState", stateEntry ("4294967296.AAAA") },
        { "a state without a size", "filterState", stateEntry (".AAAA") },
        { "a state size with a sign", "filterState", stateEntry ("+3.AAAA") },
        { "a state size with a space", "filterState", stateEntry (" 3.AAAA") },
        { "a state without a dot", "filterState", stateEntry ("AAAA") },
        { "a state with a character outside the alphabet", "filterState", stateEntry ("3.AA/A") },
        { "a state shorter than its size", "filterState", stateEntry ("3.AAA") },
        { "a state longer than its size", "filterState", stateEntry ("3.AAAAA") },
        { "a device setup that is not one", "audioSetup", "<VALUE name=\"audioSetup\"><X/></VALUE>" },
        { "a device setup that is blank text", "audioSetup", "<VALUE name=\"audioSetup\" val=\" \"/>" },
        { "a device setup nested past the depth in a val attribute", "audioSetup",
          "<VALUE name=\"audioSetup\" val=\""
              + juce::String (nested (200)).replace ("<", "&lt;").replace (">", "&gt;").toStdString() + "\"/>" },
        { "a negative buffer size", "audioSetup", setupEntry ("audioDeviceBufferSize=\"-512\"") },
        { "a huge buffer size", "audioSetup", setupEntry ("audioDeviceBufferSize=\"1e9\"") },
        { "a fractional buffer size", "audioSetup", setupEntry ("audioDeviceBufferSize=\"511.5\"") },
        { "a sample rate that is not a number", "audioSetup", setupEntry ("audioDeviceRate=\"nan\"") },
        { "a zero sample rate", "audioSetup", setupEntry ("audioDeviceRate=\"0\"") },
        { "a channel mask that is not one", "audioSetup", setupEntry ("audioDeviceOutChans=\"12\"") },
        { "a channel mask for a million channels", "audioSetup",
          setupEntry ("audioDeviceOutChans=\"" + std::string (1000000 / 8, '1') + "\"") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = settingsFile();
        auto others = kirne::test::frameworkSettingsValues();
        // What is left is both written to the file and expected back, so the bad entry added below
        // is the sole source of its key.
        others.remove (c.key);
        // The framework's writer would keep the last case's values.
        file.deleteFile();
        ASSERT_TRUE (kirne::test::writeFrameworkSettings (file, others));
        auto bytes = file.loadFileAsString().toStdString();
        // The bad entry goes in just before the closing root tag as plain text, since the
        // framework's writer takes values and would not produce such entries.
        const auto end = bytes.rfind ("</PROPERTIES>");
        ASSERT_NE (end, std::string::npos);
        bytes.insert (end, c.entry);
        ASSERT_TRUE (writeBytes (file, bytes));
        const auto before = kirne::test::entryOf (file);

        // Equality covers both halves of the rule: the bad key must be missing, and the other
        // values must be there unchanged.
        EXPECT_EQ (readSettings (file), std::optional (others));
        EXPECT_TRUE (kirne::test::sameEntry (before, kirne::test::entryOf (file)));
    }
}

// Until a device is picked in the audio settings, the framework saves no device
// setup as empty text. Such a file, as the program and as the framework's own
// Standalone wrapper wrote it, reads whole: the saved state, the empty setup, the
// mute switch and the window's place.
TEST_F (SettingsCheck, AFileSavedBeforeADeviceIsPickedReadsWhole)
{
    const char* fixtures[] = { "kirne-no-device-picked.settings", "stock-wrapper-no-device-picked.settings" };
    for (const auto* name : fixtures)
    {
        SCOPED_TRACE (name);
        const auto fixture = juce::File (KIRNE_STANDALONE_FIXTURES).getChildFile (name);
        ASSERT_TRUE (fixture.existsAsFile());
        const auto file = settingsFile();
        // Works on a copy at the settings path, so the fixture itself is not touched.
        ASSERT_TRUE (fixture.copyFileTo (file));
        const auto before = kirne::test::entryOf (file);

        const auto values = readSettings (file);
        EXPECT_TRUE (values.has_value()) << "refused whole";
        // Goes on to the next fixture instead of ending the test, so that one refusal does not
        // hide the result for the other.
        if (! values.has_value())
            continue;
        EXPECT_EQ (*values, kirne::test::readFrameworkSettings (file));
        auto keys = values->getAllKeys();
        keys.sort (false);
        // The key list shows that audioSetup is present. The lookup below could not, because it
        // gives an empty string for a missing key too.
        EXPECT_EQ (keys.joinIntoString (" "), "audioSetup filterState shouldMuteInput windowX windowY");
        EXPECT_EQ ((*values)["audioSetup"], "");
        EXPECT_EQ ((*values)["windowX"], "100");
        EXPECT_EQ ((*values)["windowY"], "80");
        EXPECT_TRUE (reso::standalone::isSavedStateText ((*values)["filterState"]));
        EXPECT_TRUE (kirne::test::sameEntry (before, kirne::test::entryOf (file)));
    }
}

// A file the framework wrote reads as the framework reads it, the file as it was.
TEST_F (SettingsCheck, FrameworkWrittenFilesReadAsTheFrameworkReadsThem)
{
    // Sizes 0 to 3 go through each remainder of the 3-byte groups that become four characters;
    // 150000 bytes make a text of 200000 characters.
    const int stateSizes[] = { 0, 1, 2, 3, 300, 150000 };
    for (const int size : stateSizes)
    {
        SCOPED_TRACE (size);
        const auto file = settingsFile();
        ASSERT_TRUE (kirne::test::writeFrameworkSettings (file, kirne::test::frameworkSettingsValues (size)));
        const auto before = kirne::test::entryOf (file);

        const auto values = readSettings (file);
        ASSERT_TRUE (values.has_value());
        EXPECT_EQ (*values, kirne::test::readFrameworkSettings (file));
        // A fixed count, because the comparison above would also pass if both readers came back
        // with too few values.
        EXPECT_EQ (values->size(), 6);
        EXPECT_TRUE (kirne::test::sameEntry (before, kirne::test::entryOf (file)));
    }
}

// The limits themselves are accepted: a file of the cap, the reader's full depth,
// the edges of the saved state and of the device numbers.
TEST_F (SettingsCheck, ValuesAtTheLimitsAreKept)
{
    auto fullFile = kirne::test::propertiesWith ("<VALUE name=\"windowX\" val=\"1\"/>");
    // Fills up to exactly the cap, one byte less than the refused file in the hostile table.
    fullFile.insert (fullFile.size() - 1, (size_t) maxSettingsBytes - fullFile.size(), ' ');
    // PROPERTIES, VALUE and 62 nested elements make 64 levels, while the refused file has 64
    // inside PROPERTIES, which is one more. A state of 1000 bytes is 8000 bits, and 8000 / 6
    // rounded up gives the 1334 characters. Size 0 takes no characters after the dot, and a
    // channel mask may be empty.
    const std::string files[] = {
        fullFile,
        kirne::test::propertiesWith ("<VALUE name=\"deep\">" + nested (62) + "</VALUE>"),
        stateValue ("1000." + std::string (1334, 'z')),
        stateValue ("0."),
        setupValue ("audioDeviceBufferSize=\"1\" audioDeviceRate=\"8000\" audioDeviceInChans=\"\" audioDeviceOutChans=\"0\""),
        setupValue ("audioDeviceBufferSize=\"65536\" audioDeviceRate=\"768000.5\" audioDeviceOutChans=\""
                    + std::string (1024, '1') + "\""),
    };
    for (const auto& bytes : files)
    {
        // Cut to 160 characters, since one of the texts is as long as the cap.
        SCOPED_TRACE (bytes.substr (0, 160));
        ASSERT_TRUE (writeBytes (settingsFile(), bytes));
        EXPECT_TRUE (readSettings (settingsFile()).has_value());
    }
}

// Saved-state texts are exactly those the framework's encoder writes: every block
// size round-trips, and the framework decodes each accepted text to its size.
TEST (SavedStateText, AcceptsExactlyTheEncodersOutput)
{
    // A fixed seed gives the same blocks on each run, so a failure can be repeated.
    juce::Random random (3);
    for (int size = 0; size < 70; ++size)
    {
        juce::MemoryBlock block ((size_t) size);
        for (int i = 0; i < size; ++i)
            block[i] = (char) random.nextInt (256);
        const auto text = block.toBase64Encoding();
        SCOPED_TRACE (text);
        ASSERT_TRUE (reso::standalone::isSavedStateText (text));
        juce::MemoryBlock decoded;
        ASSERT_TRUE (decoded.fromBase64Encoding (text));
        // Compared by hand: the framework's own comparison hands memcmp null for empty blocks.
        EXPECT_TRUE (std::equal (block.begin(), block.end(), decoded.begin(), decoded.end()));

        // The length must match the size exactly: one character more is refused, and so is one
        // fewer below.
        EXPECT_FALSE (reso::standalone::isSavedStateText (text + "A"));
        // An empty block encodes to "0." with no characters after the dot, so there is no data
        // character to drop.
        if (size > 0)
        {
            EXPECT_FALSE (reso::standalone::isSavedStateText (text.dropLastCharacters (1)));
        }
    }

    // The size cap: the largest state a settings file can hold, and one byte more.
    EXPECT_TRUE (reso::standalone::isSavedStateText ("262144." + juce::String::repeatedString ("A", 349526)));
    // 262145 bytes are 2097160 bits, which need 349527 characters, so the length fits the size and
    // the cap alone refuses the text. The accepted one has 2097152 bits and needs 349526.
    EXPECT_FALSE (reso::standalone::isSavedStateText ("262145." + juce::String::repeatedString ("A", 349527)));
}
} // namespace
