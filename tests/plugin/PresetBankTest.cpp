/*
 * Runs the preset bank on real files in a temporary home: factory entries, the file format, name
 * cleaning, saving, scanning, importing and the default preset. Text made by toXml or presetText
 * is parsed directly, or written to disk and taken in by rescan or importFile; the results are
 * read from entries. User presets come after the 23 factory ones, so the first has index 23.
 * Saving and importing refresh the list themselves and return an index or -1, while files written
 * behind the bank's back need a rescan. Each such refresh can shift the indices of user presets.
 */
#include "FileSizeLimit.h"
#include "Parameters.h"
#include "PresetBank.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Values = std::vector<reso::PresetValue>;

// A repeated ID keeps its last value, so a map smaller than the list reveals duplicates.
std::map<juce::String, float> asMap (const Values& values)
{
    std::map<juce::String, float> m;
    for (const auto& v : values)
        m[v.id] = v.v;
    return m;
}

// All 30 sound parameters in their usual order, so depth is values[0]. Depth marks which preset
// was read; the rest are 1.0, even where a parameter's range doesn't reach that low, as these
// values go to the bank and not to a processor.
Values soundValues (float depth)
{
    Values values;
    for (const auto& id : reso::soundParamIds())
        values.push_back ({ id, id == "depth" ? depth : 1.0f });
    return values;
}

// The name attribute brings its own leading space, because it is joined directly to the one before
// it. Pass an empty text to leave the name out.
juce::String presetText (const juce::String& body, const juce::String& nameAttribute = " name=\"X\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VOZI_ZERAVU format=\"1\"" + nameAttribute + ">" + body
           + "</VOZI_ZERAVU>";
}

juce::MemoryBlock bytesOf (const juce::String& text)
{
    // The count leaves out the closing zero byte, so the block holds exactly what a file would.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

class PresetBankTest : public ::testing::Test
{
protected:
    juce::File root() const { return reso::PresetBank::defaultRoot(); }

    // Built on the first call and kept for the rest of the test, so later changes on disk are seen
    // through rescan and not through a new bank.
    reso::PresetBank& bank()
    {
        if (presets == nullptr)
            presets = std::make_unique<reso::PresetBank> (root());
        return *presets;
    }

    // The name is used as it stands, without the bank's cleaning, so tests can place files that
    // saveUser would name differently.
    juce::File userFile (const juce::String& name) { return bank().userDir().getChildFile (name + ".kirnepreset"); }

    std::vector<juce::String> userNames()
    {
        std::vector<juce::String> names;
        for (size_t i = (size_t) bank().factoryCount; i < bank().entries.size(); ++i)
            names.push_back (bank().entries[i].name);
        return names;
    }

    // Makes a source for importFile beyond the bank's own folders but still inside the temporary
    // home.
    juce::File outside (const juce::String& fileName, const juce::String& text)
    {
        auto f = home.path().getChildFile ("elsewhere").getChildFile (fileName);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text);
        return f;
    }

    // Declared before presets, so it is set up first and removed last: the bank's root lies inside
    // it.
    kirne::test::TempHome home;
    std::unique_ptr<reso::PresetBank> presets;
};
} // namespace

TEST_F (PresetBankTest, FactoryPresets)
{
    // Shows that the default root follows the temporary home, which the other tests need to stay
    // off the user's real presets.
    EXPECT_EQ (root(), home.path().getChildFile (".config/Dravik/KIRNE"));
    const auto& entries = bank().entries;
    ASSERT_EQ (bank().factoryCount, 23);
    ASSERT_EQ (entries.size(), 23u);

    juce::StringArray folders;
    for (const auto& e : entries)
    {
        SCOPED_TRACE (e.name);
        folders.addIfNotAlreadyThere (e.folder);
        EXPECT_TRUE (e.factory);
        EXPECT_EQ (e.file, juce::File());
        EXPECT_TRUE (e.description.endsWith ("."));
        // 30 values, 30 different IDs and one hit for each sound parameter together prove that the
        // set is exact.
        ASSERT_EQ (e.values.size(), 30u);
        auto m = asMap (e.values);
        EXPECT_EQ (m.size(), 30u);
        for (const auto& id : reso::soundParamIds())
            EXPECT_EQ (m.count (id), 1u) << id;
        // In factory entries low_protect is the tenth value, while soundParamIds has it last, so
        // values must be found by ID and not by position.
        EXPECT_EQ (e.values[9].id, "low_protect");
        EXPECT_EQ (m["mix"], 1.0f);
        EXPECT_EQ (m["low_protect"], 250.0f);

        const float types[] = { 1, 0, 0, 0, 2 }, freqs[] = { 63, 250, 1000, 4000, 11000 }, qs[] = { 0.71f, 1, 1, 1, 0.71f };
        for (int b = 0; b < 5; ++b)
        {
            // The two presets with a raised band. Index 3 is the fourth band, moved to 3500 Hz
            // with a narrower q of 1.2; index 4 is the fifth, moved to 7000 Hz with its usual q.
            // Both gain 3 dB.
            const bool harsh = e.name == "HARSH 2 TO 5K" && b == 3, sibilant = e.name == "SIBILANT SOFT" && b == 4;
            EXPECT_EQ (m[reso::bandId (b, "type")], types[b]);
            EXPECT_EQ (m[reso::bandId (b, "freq")], harsh ? 3500.0f : sibilant ? 7000.0f : freqs[b]);
            EXPECT_EQ (m[reso::bandId (b, "gain")], harsh || sibilant ? 3.0f : 0.0f);
            EXPECT_EQ (m[reso::bandId (b, "q")], harsh ? 1.2f : qs[b]);
        }
    }
    // The list was filled by first appearance, so this checks the order of the folders too.
    EXPECT_EQ (folders, reso::PresetBank::factoryFolders());
    EXPECT_EQ (reso::PresetBank::userFolder(), "MY PRESETS");

    const auto& first = entries[0];
    EXPECT_EQ (first.folder, "BASS");
    EXPECT_EQ (first.name, "SUB CLEAN");
    EXPECT_EQ (first.description, "Tames boomy room modes under 300 Hz and leaves the fundamentals alone.");
    // In the order of the factory entries, ending with low_protect: attack 60, release 300, soft
    // mode, full mix, focus from 40 to 300 Hz.
    const float head[] = { 0.45f, 0.40f, 0.55f, 60, 300, 0, 1, 40, 300, 250 };
    for (size_t i = 0; i < std::size (head); ++i)
        EXPECT_EQ (first.values[i].v, head[i]) << first.values[i].id;

    const auto tight = entries[(size_t) bank().indexOf ("MASTERING", "TIGHT FINISH")];
    EXPECT_EQ (asMap (tight.values)["mode"], 1.0f);
    EXPECT_EQ (bank().indexOf ("VOCALS", "ROOM TONE"), 22);
    EXPECT_EQ (entries[22].description, "Takes recording room ringing between 150 and 600 Hz off a voice.");
    // Folder names are matched with their case.
    EXPECT_EQ (bank().indexOf ("vocals", "ROOM TONE"), -1);
}

TEST_F (PresetBankTest, FileTextRoundTrip)
{
    const auto text = reso::PresetBank::toXml ("MY SOUND", soundValues (0.42f));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("VOZI_ZERAVU"));
    EXPECT_EQ (xml->getStringAttribute ("format"), "1");
    EXPECT_EQ (xml->getNumChildElements(), 30);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("id"), "depth");

    juce::String name;
    Values values;
    ASSERT_TRUE (reso::PresetBank::parse (bytesOf (text), name, values));
    EXPECT_EQ (name, "MY SOUND");
    ASSERT_EQ (values.size(), 30u);
    // Compared without tolerance: the float must survive being written as text and read back.
    EXPECT_EQ (values[0].v, 0.42f);
}

TEST_F (PresetBankTest, ParseKeepsOnlySoundParametersAndRefusesWhatIsNotANumber)
{
    // The count is of entries, not of IDs: two depth values are both kept and make 3 with the
    // added low_protect. A file whose parameters are all outside the sound set is refused, as
    // nothing is left of it. One value that isn't finite spoils the whole file, even after a good
    // depth; 1e999 counts as such because it overflows.
    const struct
    {
        juce::String text;
        bool ok;
        size_t count;
    } cases[] = {
        { presetText ("<P id=\"depth\" v=\"0.5\"/>"), true, 2 }, // low_protect 250 added
        { presetText ("<P id=\"depth\" v=\"0.5\"/><P id=\"low_protect\" v=\"90\"/>"), true, 2 },
        { presetText ("<P id=\"depth\" v=\"0.5\"/><P id=\"depth\" v=\"0.6\"/>"), true, 3 },
        { presetText ("<P id=\"trim\" v=\"3\"/><P id=\"bypass\" v=\"1\"/>"), false, 0 },
        { presetText ("<P id=\"depth\" v=\"nan\"/>"), false, 0 },
        { presetText ("<P id=\"depth\" v=\"0.5\"/><P id=\"mix\" v=\"inf\"/>"), false, 0 },
        { presetText ("<P id=\"depth\" v=\"1e999\"/>"), false, 0 },
        { presetText ("<P id=\"depth\" v=\"-1e999\"/>"), false, 0 },
        { "<OTHER><P id=\"depth\" v=\"0.5\"/></OTHER>", false, 0 },
        { "not xml at all", false, 0 },
        { "", false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::String name;
        Values values;
        EXPECT_EQ (reso::PresetBank::parse (bytesOf (c.text), name, values), c.ok);
        if (c.ok)
        {
            EXPECT_EQ (values.size(), c.count);
            EXPECT_EQ (asMap (values).count ("low_protect"), 1u);
        }
    }

    juce::String name;
    Values values;
    ASSERT_TRUE (reso::PresetBank::parse (bytesOf (presetText ("<P id=\"depth\" v=\"0.5\"/>", "")), name, values));
    EXPECT_TRUE (name.isEmpty());
    // The added value goes after those read from the file.
    EXPECT_EQ (values[1].id, "low_protect");
    EXPECT_EQ (values[1].v, 250.0f);
}

TEST_F (PresetBankTest, SanitisedNamesStayInsideTheUserFolder)
{
    // Letters become capitals, and digits, dots, inner spaces and parentheses stay. Slashes, other
    // signs and accented letters are dropped, outer spaces are trimmed, and the result is cut to
    // 40 characters. Without its slashes "../../../etc/passwd" is a plain name with six leading
    // dots.
    const std::pair<juce::String, juce::String> cases[] = {
        { "  Pad (second)!  ", "PAD (SECOND)" },
        { juce::String::fromUTF8 ("éè!?"), "" },
        { "../../../etc/passwd", "......ETCPASSWD" },
        { "..\\..\\evil", "....EVIL" },
        { "/abs/path", "ABSPATH" },
        { "a:b*c|d\"e<f>g\n", "ABCDEFG" },
        { juce::String::repeatedString ("x", 45), juce::String::repeatedString ("X", 40) },
    };
    for (const auto& [typed, saved] : cases)
        EXPECT_EQ (reso::PresetBank::sanitise (typed), saved) << typed;

    // Even "." and ".." are saved, since the added extension turns them into ordinary file names.
    for (const auto& hostile : { "../../../outside", "..", ".", "/tmp/x", "~/x", "..\\up" })
    {
        const auto index = bank().saveUser (hostile, soundValues (0.3f), false);
        ASSERT_GE (index, 0) << hostile;
        EXPECT_EQ (bank().entries[(size_t) index].file.getParentDirectory(), bank().userDir()) << hostile;
    }
    EXPECT_FALSE (home.path().getChildFile ("outside.kirnepreset").exists());
    // The six names stay different after cleaning, so there is one file for each and no other
    // anywhere below the root.
    EXPECT_EQ (root().findChildFiles (juce::File::findFiles, true, "*").size(), 6);
}

TEST_F (PresetBankTest, SavingNumbersTakenNamesUnlessOverwriting)
{
    // Nothing is left of this name after cleaning, so there is nothing to save under.
    EXPECT_EQ (bank().saveUser (juce::String::fromUTF8 ("äöü?!"), soundValues (0.1f), false), -1);

    EXPECT_EQ (bank().saveUser ("Vocal Lead", soundValues (0.1f), false), 23);
    // " 2" sorts before ".kirnepreset", so the numbered file comes first.
    EXPECT_EQ (bank().saveUser ("Vocal Lead", soundValues (0.2f), false), 23);
    EXPECT_EQ (userNames(), (std::vector<juce::String> { "VOCAL LEAD 2", "VOCAL LEAD" }));
    EXPECT_EQ (bank().entries[23].folder, "MY PRESETS");
    EXPECT_TRUE (bank().entries[23].description.isEmpty());
    EXPECT_FALSE (bank().entries[23].factory);
    EXPECT_EQ (bank().entries[23].file, userFile ("VOCAL LEAD 2"));

    // The typed name is cleaned before it is compared, so this meets the existing VOCAL LEAD. The
    // index is used as returned, because the numbered file sorts ahead of it.
    const auto index = bank().saveUser ("vocal lead", soundValues (0.9f), true);
    EXPECT_EQ (bank().entries[(size_t) index].name, "VOCAL LEAD");
    EXPECT_EQ (userNames().size(), 2u);
    EXPECT_EQ (bank().entries[(size_t) index].values[0].v, 0.9f);

    const auto longName = juce::String::repeatedString ("ABCDEFGHI", 5); // 45 characters
    EXPECT_EQ (bank().entries[(size_t) bank().saveUser (longName, soundValues (0.1f), false)].name, longName.substring (0, 40));
    // A taken name is cut to 36 characters before its number is added. That leaves four for the
    // longest ending, " 999", within the limit of 40.
    EXPECT_EQ (bank().entries[(size_t) bank().saveUser (longName, soundValues (0.1f), false)].name,
               longName.substring (0, 36) + " 2");
}

TEST_F (PresetBankTest, ResavingOnAFullDiskKeepsTheOldFileInTheBank)
{
    ASSERT_GE (bank().saveUser ("VOX", soundValues (0.1f), false), 0);
    juce::MemoryBlock before;
    ASSERT_TRUE (userFile ("VOX").loadFileAsData (before));

    // Room for a little more than half of the new text.
    const auto limit = (rlim_t) before.getSize() / 2 + 10;
    // The lambda turns a refused save into 0, so any accepted one fails the test.
    EXPECT_EQ (kirne::test::runWithFileSizeLimit (limit, [this] { return bank().saveUser ("VOX", soundValues (0.9f), true) < 0 ? 0 : 1; }), 0);

    juce::MemoryBlock after;
    ASSERT_TRUE (userFile ("VOX").loadFileAsData (after));
    EXPECT_EQ (after, before);
    // One file also means that the failed save left no partial or temporary file behind.
    EXPECT_EQ (bank().userDir().findChildFiles (juce::File::findFiles, false, "*").size(), 1);
    // Reads the folder again, so that the check rests on the disk and not on the list in memory.
    bank().rescan();
    EXPECT_EQ (userNames(), (std::vector<juce::String> { "VOX" }));
    EXPECT_EQ (asMap (bank().entries.back().values)["depth"], 0.1f);
}

TEST_F (PresetBankTest, WithoutOverwriteAnExistingPresetIsNeverReplaced)
{
    bank().userDir().createDirectory();
    // These texts aren't presets and so never show up as entries. A free name must therefore be
    // looked for among the files, not in the list.
    userFile ("FULL").replaceWithText ("first");
    // Takes "FULL 2" to "FULL 999", which with "FULL" uses up the numbers the bank tries.
    for (int i = 2; i < 1000; ++i)
        userFile ("FULL " + juce::String (i)).replaceWithText ("taken");

    EXPECT_EQ (bank().saveUser ("Full", soundValues (0.5f), false), -1);
    // An import picks its name in the same way and must give up too.
    EXPECT_EQ (bank().importFile (outside ("full.kirnepreset", reso::PresetBank::toXml ("FULL", soundValues (0.5f)))), -1);
    // The last and the first candidate are checked, as those are the likeliest to be overwritten
    // when the numbers run out.
    EXPECT_EQ (userFile ("FULL 999").loadFileAsString(), "taken");
    EXPECT_EQ (userFile ("FULL").loadFileAsString(), "first");
}

TEST_F (PresetBankTest, RescanListsParsedFilesInPathOrder)
{
    bank().userDir().createDirectory();
    // Written before "a" and with the same inner name, so the order below can come neither from
    // the time of writing nor from the name.
    userFile ("b").replaceWithText (presetText ("<P id=\"depth\" v=\"0.2\"/>", " name=\"SAME\""));
    userFile ("a").replaceWithText (presetText ("<P id=\"depth\" v=\"0.1\"/>", " name=\"SAME\""));
    // Without a name attribute the file name is shown, and it keeps its small letters.
    userFile ("c lower name").replaceWithText (presetText ("<P id=\"mix\" v=\"0.5\"/>", ""));
    // This and the next three are left out for different reasons: no sound parameter, cut-off XML,
    // the wrong extension, and a folder instead of a file.
    userFile ("d foreign").replaceWithText (presetText ("<P id=\"unknown\" v=\"0.5\"/>"));
    userFile ("e broken").replaceWithText ("<VOZI_ZERAVU");
    bank().userDir().getChildFile ("f.txt").replaceWithText (presetText ("<P id=\"depth\" v=\"0.1\"/>"));
    bank().userDir().getChildFile ("g folder.kirnepreset").createDirectory();
    bank().rescan();

    EXPECT_EQ (userNames(), (std::vector<juce::String> { "SAME", "SAME", "c lower name" }));
    const auto found = bank().indexOf ("MY PRESETS", "SAME");
    ASSERT_EQ (found, 23);
    // Two entries share folder and name, and indexOf gives the first, which is the one with the
    // lower path.
    EXPECT_EQ (bank().entries[23].file, userFile ("a"));
    EXPECT_EQ (bank().entries[23].values[0].v, 0.1f);

    // A missing user folder is no error: the scan leaves just the factory presets.
    bank().userDir().deleteRecursively();
    bank().rescan();
    EXPECT_EQ (bank().entries.size(), 23u);
}

TEST_F (PresetBankTest, RescanListsNamesThatStartWithATilde)
{
    // A name starting with "~" is a file of the folder, not a home folder's path.
    bank().userDir().createDirectory();
    const std::pair<const char*, float> presets[] = { { "WARM", 0.1f }, { "~WARM", 0.2f }, { "~root", 0.3f } };
    // The paths are joined by hand because getChildFile takes a leading "~" for an absolute path.
    const auto folder = bank().userDir().getFullPathName() + "/";
    for (const auto& [name, depth] : presets)
        ASSERT_TRUE (juce::File (folder + name + ".kirnepreset")
                         .replaceWithText (presetText ("<P id=\"depth\" v=\"" + juce::String (depth) + "\"/>", "")));
    bank().rescan();

    // The order goes by character code: "W" comes before "~", and capitals before small letters,
    // so "~WARM" precedes "~root".
    EXPECT_EQ (userNames(), (std::vector<juce::String> { "WARM", "~WARM", "~root" }));
    for (const auto& [name, depth] : presets)
    {
        const auto found = bank().indexOf ("MY PRESETS", name);
        ASSERT_GE (found, bank().factoryCount) << name;
        const auto& entry = bank().entries[(size_t) found];
        EXPECT_EQ (entry.file.getFullPathName(), folder + name + ".kirnepreset");
        // Each file has its own depth, which ties the listed name to the right content.
        EXPECT_EQ (asMap (entry.values)["depth"], depth) << name;
    }
}

TEST_F (PresetBankTest, RescanSkipsSpecialAndOversizedFiles)
{
    bank().userDir().createDirectory();
    // A FIFO would block a plain read for ever.
    ASSERT_EQ (::mkfifo (userFile ("pipe").getFullPathName().toRawUTF8(), 0600), 0);
    // A link to a device that never reaches an end, so the scan must judge the target and not the
    // link.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (userFile ("zeros"), true));
    // The XML is valid but padded with 1048576 spaces, so its size is the one reason to leave it
    // out.
    userFile ("huge").replaceWithText (presetText ("<P id=\"depth\" v=\"0.1\"/>" + juce::String::repeatedString (" ", 1 << 20)));
    userFile ("fine").replaceWithText (presetText ("<P id=\"depth\" v=\"0.1\"/>", " name=\"FINE\""));
    bank().rescan();
    // The one good file shows that the scan carries on past the others.
    EXPECT_EQ (userNames(), (std::vector<juce::String> { "FINE" }));
}

TEST_F (PresetBankTest, RescanLeavesOutFileNamesThatAreNotUtf8)
{
    // Such names come from other systems' archives and copies; no juce::File can name
    // them, so they are removed here before the temporary home is.
    struct RawNames
    {
        // A destructor, so that the files go even when an ASSERT leaves the test early. It runs
        // before the fixture's members are destroyed.
        ~RawNames()
        {
            for (const auto& path : paths)
                ::unlink (path.c_str());
        }
        std::vector<std::string> paths;
    } made;
    bank().userDir().createDirectory();
    const auto folder = bank().userDir().getFullPathName().toStdString() + "/";
    const auto body = presetText ("<P id=\"depth\" v=\"0.1\"/>", "").toStdString();
    std::string overlongEscapes;
    // These two bytes spell in two a character that fits in one, which UTF-8 forbids.
    for (int i = 0; i < 10; ++i)
        overlongEscapes += "\xc0\x9b";
    // The first name has continuation bytes without a start and the second the overlong pairs. The
    // third is valid, with characters of two and four bytes, and must be listed.
    for (const auto& name : { std::string (11, '\x80'), overlongEscapes, std::string ("CAF\xc3\x89 \xf0\x9f\x8e\x9b") })
    {
        // The path is noted before the file exists, so a failure in the next steps still gets it
        // removed.
        const auto path = made.paths.emplace_back (folder + name + ".kirnepreset");
        const auto fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE (fd, 0);
        ASSERT_EQ (::write (fd, body.data(), body.size()), (ssize_t) body.size());
        ::close (fd);
    }
    bank().rescan();
    EXPECT_EQ (userNames(), (std::vector<juce::String> { juce::String::fromUTF8 ("CAF\xc3\x89 \xf0\x9f\x8e\x9b") }));
}

TEST_F (PresetBankTest, PresetFilesWithAByteOrderMarkAreRead)
{
    // Text editors on some systems save UTF-16, or UTF-8 with a mark in front.
    const auto name = juce::String::fromUTF8 ("CAF\xc3\x89");
    const auto body = "<VOZI_ZERAVU name=\"" + name + "\"><P id=\"depth\" v=\"0.4\"/></VOZI_ZERAVU>";
    bank().userDir().createDirectory();
    // The two flags ask for UTF-16 with a mark in front. The text has no XML declaration, so the
    // mark is all that tells the encoding.
    ASSERT_TRUE (userFile ("utf16").replaceWithText (body, true, true));
    juce::MemoryBlock marked ("\xef\xbb\xbf", 3);
    marked.append (body.toRawUTF8(), body.getNumBytesAsUTF8());
    ASSERT_TRUE (userFile ("utf8 marked").replaceWithData (marked.getData(), marked.getSize()));
    bank().rescan();
    EXPECT_EQ (userNames(), (std::vector<juce::String> { name, name }));

    auto outsideFile = home.path().getChildFile ("elsewhere/Wide.kirnepreset");
    outsideFile.getParentDirectory().createDirectory();
    // Puts a mix value in front of depth. The files scanned above have none, so finding 0.2 proves
    // that this file was read.
    ASSERT_TRUE (outsideFile.replaceWithText (body.replace ("<P", "<P id=\"mix\" v=\"0.2\"/><P"), true, true));
    const auto index = bank().importFile (outsideFile);
    ASSERT_GE (index, 0);
    EXPECT_EQ (asMap (bank().entries[(size_t) index].values)["mix"], 0.2f);
}

TEST_F (PresetBankTest, ImportMakesANewUserPresetFromAGoodFileOnly)
{
    const auto good = outside ("Bright.kirnepreset", presetText ("<P id=\"depth\" v=\"0.7\"/>", " name=\"\""));
    const auto original = good.loadFileAsString();
    const auto index = bank().importFile (good);
    ASSERT_GE (index, 0);
    // The name comes from the file "Bright", cleaned to capitals as for a typed one.
    EXPECT_EQ (bank().entries[(size_t) index].name, "BRIGHT");
    EXPECT_EQ (asMap (bank().entries[(size_t) index].values)["depth"], 0.7f);
    // Importing copies the preset and leaves the source as it was.
    EXPECT_EQ (good.loadFileAsString(), original);

    // The same again never replaces the first import.
    const auto firstText = userFile ("BRIGHT").loadFileAsString();
    EXPECT_EQ (bank().entries[(size_t) bank().importFile (good)].name, "BRIGHT 2");
    EXPECT_EQ (userFile ("BRIGHT").loadFileAsString(), firstText);

    auto fifo = home.path().getChildFile ("elsewhere/pipe.kirnepreset");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    auto folder = home.path().getChildFile ("elsewhere/folder.kirnepreset");
    folder.createDirectory();
    // Each is refused for its own reason. The huge one is good XML with 100000 comments of 12
    // characters, about 1.2 million bytes; the folder and the pipe have the right extension but
    // aren't regular files.
    const std::pair<const char*, juce::File> refused[] = {
        { "foreign", outside ("foreign.kirnepreset", "<PLUGIN><P id=\"depth\" v=\"0.5\"/></PLUGIN>") },
        { "nan", outside ("nan.kirnepreset", presetText ("<P id=\"depth\" v=\"nan\"/>")) },
        { "huge", outside ("huge.kirnepreset",
                           presetText ("<P id=\"depth\" v=\"0.5\"/>" + juce::String::repeatedString ("<!-- pad -->", 100000))) },
        { "directory", folder },
        { "fifo", fifo },
        { "missing", home.path().getChildFile ("nowhere.kirnepreset") },
    };
    for (const auto& [what, file] : refused)
        EXPECT_EQ (bank().importFile (file), -1) << what;
    // None of the refused files left an entry behind.
    EXPECT_EQ (userNames(), (std::vector<juce::String> { "BRIGHT 2", "BRIGHT" }));
}

TEST_F (PresetBankTest, DefaultPresetRoundTrip)
{
    Values values;
    EXPECT_FALSE (bank().readDefault (values));
    // Neither building the bank nor a failed read may create the folder; writeDefault does that
    // when it is needed.
    EXPECT_FALSE (root().exists());

    ASSERT_TRUE (bank().writeDefault (soundValues (0.66f)));
    // The default preset lies in the root and not in the user folder, so a scan doesn't list it.
    const auto file = root().getChildFile ("default.kirnepreset");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (juce::parseXML (file)->getStringAttribute ("name"), "DEFAULT");

    ASSERT_TRUE (bank().readDefault (values));
    ASSERT_EQ (values.size(), 30u);
    EXPECT_EQ (values[0].id, "depth");
    EXPECT_EQ (values[0].v, 0.66f);

    file.replaceWithText (presetText ("<P id=\"depth\" v=\"nan\"/>"));
    // values still comes from a call that had filled it before, so the return value is what tells
    // that the file was refused.
    EXPECT_FALSE (bank().readDefault (values));
}
