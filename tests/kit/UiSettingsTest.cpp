/*
 * Exercises the settings store against real files in a temporary folder made for each test. A test
 * prepares the file, opens a store over it, changes keys through set, then opens a second store
 * over the same file to see what reached the disk. Writes end in a rename that goes through a
 * replaceable hook, so tests can make it fail or report a busy target. Retries run from the
 * message loop, so a test must run that loop before it can see one.
 */
#include "DravikUiSettings.h"
#include "HostileFiles.h"
#include "RunLoopUntil.h"
#include "SupportFiles.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

using dravik::ui::DravikUiSettings;

namespace
{
class UiSettings : public ::testing::Test
{
protected:
    // Only the outer folder is made here. The KIRNE folder inside it is left out, so a test that
    // writes the file directly must create that first, while a store's set has to manage by
    // itself.
    UiSettings()
    {
        folder.createDirectory();
    }

    ~UiSettings() override
    {
        // The hook is shared by the whole process, so a replacement left in place would reach the
        // tests that follow.
        dravik::detail::renameFile = ::rename;
        folder.deleteRecursively();
    }

    // The file is swapped before reload, so what the store holds comes from the test's file and
    // not from its default place. Each call gives an independent store, which makes it a way to
    // read the disk without another store's memory.
    DravikUiSettings storeOver (const juce::File& f)
    {
        DravikUiSettings store;
        store.file = f;
        store.reload();
        return store;
    }

    // Reads the file with the framework's own parser, so the check does not lean on the store's
    // reader. The names come in file order; a missing file or a root that is no object gives an
    // empty list.
    juce::StringArray keysOf (const juce::File& f)
    {
        juce::StringArray keys;

        const auto parsed = juce::JSON::parse (f.loadFileAsString());

        if (auto* object = parsed.getDynamicObject())
            for (const auto& property : object->getProperties())
                keys.add (property.name.toString());

        return keys;
    }

    // Declared before file, whose initialiser uses it. The fresh Uuid keeps test processes running
    // side by side out of each other's folders.
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("kirne-settings-" + juce::Uuid().toString()) };
    juce::File file { folder.getChildFile ("KIRNE/ui-settings.json") };
};

// How many of the next renames report a busy target. It only has an effect while busyRename is
// installed in the hook.
std::atomic<int> busyLeft { 0 };

// Fails the way the real call does, with -1 and errno set, then passes through once the count is
// used up. With a count of 2, the third call is the first to move the file.
int busyRename (const char* from, const char* to)
{
    if (busyLeft.load() > 0)
    {
        --busyLeft;
        errno = EBUSY;
        return -1;
    }

    return ::rename (from, to);
}

// A well-formed object past the size cap by its whitespace alone: read whole, it
// would turn the hints off.
bool paddedSettings (const juce::File& file)
{
    // 2 << 20 is 2,097,152 spaces, twice the 1 MiB limit, placed before the closing brace so that
    // the text stays valid JSON.
    std::string text ("{\"showHints\": false");
    text.append ((size_t) 2 << 20, ' ');
    text += '}';
    return file.replaceWithData (text.data(), text.size());
}

// A target the write can never replace, as in a read-only folder.
int failingRename (const char*, const char*)
{
    errno = EROFS;
    return -1;
}

// Keeps the message loop running for the whole time given, so a retry that falls due meanwhile
// gets its chance to run.
void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// Equal in kind and content, doubles to the bit, objects in member order.
bool sameValue (const juce::var& a, const juce::var& b)
{
    // Doubles come first because the framework compares them with a tolerance. Comparing the bytes
    // also tells -0.0 from 0.0, and a double never matches an integer of the same value.
    if (a.isDouble() || b.isDouble())
    {
        const auto x = static_cast<double> (a), y = static_cast<double> (b);
        return a.isDouble() && b.isDouble() && std::memcmp (&x, &y, sizeof x) == 0;
    }
    // Entered when either side is an object, so an object against anything else ends as unequal
    // here.
    if (auto *p = a.getDynamicObject(), *q = b.getDynamicObject(); p != nullptr || q != nullptr)
    {
        if (p == nullptr || q == nullptr || p->getProperties().size() != q->getProperties().size())
            return false;
        // Walks both by index, so the same members in another order count as different.
        for (int i = 0; i < p->getProperties().size(); ++i)
            if (p->getProperties().getName (i) != q->getProperties().getName (i)
                || ! sameValue (p->getProperties().getValueAt (i), q->getProperties().getValueAt (i)))
                return false;
        return true;
    }
    if (a.isArray() || b.isArray())
    {
        if (! a.isArray() || ! b.isArray() || a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (! sameValue (a[i], b[i]))
                return false;
        return true;
    }
    // The type has to match too: the integer 1 does not equal true.
    return a.equalsWithSameType (b);
}
} // namespace

// Whatever the file holds, the root ends up as an object, so later sets have somewhere to put
// their keys. The defaults are width 0, motion not reduced, hints on and quickstart not seen; the
// last row turns each of them round to show that real values do get through.
TEST_F (UiSettings, AnythingButAnObjectReadsAsDefaults)
{
    struct Case
    {
        const char* label;
        const char* text; // null: no file at all
        int uiWidth;
        bool reduceMotion, showHints, quickstartSeen;
    };
    const Case cases[] = {
        { "missing", nullptr, 0, false, true, false },
        { "empty", "", 0, false, true, false },
        { "malformed", "{\"uiWidth\": 12", 0, false, true, false },
        { "array", "[1, 2, 3]", 0, false, true, false },
        { "number", "42", 0, false, true, false },
        { "string", "\"hello\"", 0, false, true, false },
        { "null", "null", 0, false, true, false },
        { "object", "{\"uiWidth\": 1280, \"reduceMotion\": true, \"showHints\": false, \"quickstartSeen\": true}",
          1280, true, false, true },
    };
    file.getParentDirectory().createDirectory();

    for (const auto& c : cases)
    {
        file.deleteFile();

        if (c.text != nullptr)
            ASSERT_TRUE (file.replaceWithText (c.text));

        const auto store = storeOver (file);
        EXPECT_TRUE (store.root.isObject()) << c.label;
        EXPECT_EQ (store.uiWidth(), c.uiWidth) << c.label;
        EXPECT_EQ (store.reduceMotion(), c.reduceMotion) << c.label;
        EXPECT_EQ (store.showHints(), c.showHints) << c.label;
        EXPECT_EQ (store.quickstartSeen(), c.quickstartSeen) << c.label;
        EXPECT_EQ (file.existsAsFile(), c.text != nullptr) << c.label << ": reload never writes";
    }
}

TEST_F (UiSettings, AnEqualValueWritesNothing)
{
    auto store = storeOver (file);
    store.set ("showHints", true); // absent: differs from nothing, so this one writes
    ASSERT_TRUE (file.existsAsFile());

    // Written behind the store's back and without a version key, so that any write by the store
    // would show as a changed text.
    const juce::String without ("{\"uiWidth\": 900}");
    ASSERT_TRUE (file.replaceWithText (without));
    store.reload();
    store.set ("uiWidth", 900);
    EXPECT_EQ (file.loadFileAsString(), without); // no "version" added either
}

TEST_F (UiSettings, AValueThatOnlyComparesEqualIsReplaced)
{
    // A tiny number is within the framework's tolerance of false, yet reads as on.
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText ("{\"reduceMotion\": 1e-300}"));
    auto store = storeOver (file);
    ASSERT_TRUE (store.reduceMotion());
    // If set relied on the framework's equality it would skip this write, and the setting would
    // stay on.
    store.set ("reduceMotion", false);
    EXPECT_FALSE (store.reduceMotion());
    EXPECT_FALSE (storeOver (file).reduceMotion());
}

TEST_F (UiSettings, KeysKeepTheFileOrderThenTheOrderFirstSet)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText ("{\"uiWidth\": 1100, \"futureKey\": \"kept\"}"));
    auto store = storeOver (file);
    store.set ("reduceMotion", true);
    store.set ("quickstartSeen", true);
    // The first set appends its own key and then the version the file lacked. The second finds the
    // version in place, so its key comes after it. Keys already in the file, even one the store
    // does not know, keep their position.
    EXPECT_EQ (keysOf (file).joinIntoString (","), "uiWidth,futureKey,reduceMotion,version,quickstartSeen");
    EXPECT_EQ (juce::JSON::parse (file.loadFileAsString())["futureKey"].toString(), "kept");
    EXPECT_EQ (static_cast<int> (juce::JSON::parse (file.loadFileAsString())["version"]), 1);
}

TEST_F (UiSettings, TheFolderIsCreated)
{
    ASSERT_FALSE (file.getParentDirectory().exists());
    auto store = storeOver (file);
    store.set ("uiWidth", 1000);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (keysOf (file).joinIntoString (","), "uiWidth,version");
}

TEST_F (UiSettings, TwoStoresOnOneFileKeepEachOthersChanges)
{
    auto first = storeOver (file);
    auto second = storeOver (file);
    first.set ("reduceMotion", true);
    // Both stores were opened before the file existed. The second has to take in the file again
    // before it writes, or it would put back its empty view and lose reduceMotion.
    second.set ("showHints", false);

    const auto reread = storeOver (file);
    EXPECT_TRUE (reread.reduceMotion());
    EXPECT_FALSE (reread.showHints());
    EXPECT_TRUE (second.reduceMotion()); // the second store now sees the first one's write
}

TEST_F (UiSettings, ACorruptFileIsKeptUntilARealChange)
{
    file.getParentDirectory().createDirectory();
    const juce::String corrupt ("{\"reduceMotion\": tru");
    ASSERT_TRUE (file.replaceWithText (corrupt));
    auto store = storeOver (file);
    EXPECT_EQ (file.loadFileAsString(), corrupt);

    // The damaged text cannot be merged, so the first real change replaces it with what the store
    // knows. The half-written reduceMotion is lost, which is why the key list below has just two
    // names.
    store.set ("quickstartSeen", true);
    const auto reread = storeOver (file);
    EXPECT_TRUE (reread.quickstartSeen());
    EXPECT_EQ (keysOf (file).joinIntoString (","), "quickstartSeen,version");
}

TEST_F (UiSettings, AFileCorruptedAfterReloadKeepsTheInMemoryKeys)
{
    auto store = storeOver (file);
    store.set ("uiWidth", 1234);
    store.set ("reduceMotion", true);
    const juce::String corrupt ("garbage");
    ASSERT_TRUE (file.replaceWithText (corrupt));

    store.set ("uiWidth", 1234); // equal to what this store knows: the damaged file stays
    EXPECT_EQ (file.loadFileAsString(), corrupt);

    // With the file unreadable, the store builds on the keys it holds in memory, so the width and
    // the motion setting come back along with the new key.
    store.set ("quickstartSeen", true);
    const auto reread = storeOver (file);
    EXPECT_EQ (reread.uiWidth(), 1234);
    EXPECT_TRUE (reread.reduceMotion());
    EXPECT_TRUE (reread.quickstartSeen());
}

TEST_F (UiSettings, ABusyTargetIsRetried)
{
    auto store = storeOver (file);
    dravik::detail::renameFile = busyRename;
    // The set uses up one busy answer and the first retry the other, so the file appears only with
    // the attempt after that.
    busyLeft = 2;
    store.set ("uiWidth", 1500);
    EXPECT_FALSE (file.existsAsFile());
    // The condition opens a new store each time, because the one that was set says 1500 from the
    // start, written or not.
    EXPECT_TRUE (kirne::test::runLoopUntil ([this] { return storeOver (file).uiWidth() == 1500; }));
}

TEST_F (UiSettings, ANewerWriteWinsOverAPendingRetry)
{
    auto store = storeOver (file);
    dravik::detail::renameFile = busyRename;
    // One busy answer, used up by the first set, so the second set's rename goes straight through.
    // A retry that still ran would put 1500 back over 1600.
    busyLeft = 1;
    store.set ("uiWidth", 1500); // busy: a retry is pending
    store.set ("uiWidth", 1600); // succeeds at once
    pump (600); // a fixed time, past the retry: it shows the retry does not write
    EXPECT_EQ (storeOver (file).uiWidth(), 1600);
}

TEST_F (UiSettings, HostileFilesReadAsDefaultsAndStayUntilARealChange)
{
    // A hundred thousand levels opened and none closed. A reader that called itself for each level
    // without a limit could run out of stack here.
    std::string deepObjects;
    for (int i = 0; i < 100000; ++i)
        deepObjects += "{\"a\":";
    struct Case
    {
        const char* label;
        std::string text;                               // written when make is null
        bool (*make) (const juce::File&) = nullptr;
    };
    const Case cases[] = {
        { "array root", "[]" },
        { "deep arrays", std::string (100000, '[') },
        { "deep objects", deepObjects },
        { "number root with a huge exponent", "1e9999999999" },
        { "huge exponent inside", "{\"reduceMotion\": true, \"a\": 1e9999999999}" },
        { "overlong UTF-8", "{\"reduceMotion\": true, \"a\": \"\xC0\x9B\"}" },
        { "FIFO", {}, kirne::test::makeFifo },
        { "link to /dev/zero", {}, kirne::test::makeLinkToZeros },
        { "object padded past 1 MiB", {}, paddedSettings },
    };
    file.getParentDirectory().createDirectory();

    for (const auto& c : cases)
    {
        file.deleteFile();
        if (c.make != nullptr)
            ASSERT_TRUE (c.make (file)) << c.label;
        else
            ASSERT_TRUE (file.replaceWithData (c.text.data(), c.text.size())) << c.label;
        // Taken before the store opens the file, so the comparison further down shows that loading
        // leaves the entry as it was.
        const auto before = kirne::test::entryOf (file);

        auto store = storeOver (file);
        EXPECT_NE (store.root.getDynamicObject(), nullptr) << c.label;
        EXPECT_EQ (store.uiWidth(), 0) << c.label;
        EXPECT_FALSE (store.reduceMotion()) << c.label;
        EXPECT_TRUE (store.showHints()) << c.label;
        EXPECT_FALSE (store.quickstartSeen()) << c.label;
        EXPECT_TRUE (kirne::test::sameEntry (before, kirne::test::entryOf (file))) << c.label;

        // A real change has to turn even a FIFO or a link into an ordinary file that reads back.
        // Some rows contain a well-formed reduceMotion; it must not appear among the keys, since a
        // refused file is refused whole.
        store.set ("quickstartSeen", true);
        EXPECT_TRUE (storeOver (file).quickstartSeen()) << c.label;
        EXPECT_EQ (keysOf (file).joinIntoString (","), "quickstartSeen,version") << c.label;
    }
}

TEST_F (UiSettings, OnlyAFileOfAtMostOneMebibyteIsRead)
{
    file.getParentDirectory().createDirectory();
    // The limit includes its last byte: 1,048,576 bytes are read, one more is not.
    for (const auto& [size, read] : { std::pair { 1 << 20, true }, std::pair { (1 << 20) + 1, false } })
    {
        std::string text ("{\"reduceMotion\": true, \"pad\": \"\"}");
        // Position size - 2 lies between the two quotes of the empty pad value. The text has 33
        // bytes, so 1,048,543 letters bring it to exactly 1 MiB.
        text.insert (text.size() - 2, (size_t) size - text.size(), 'x');
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
        EXPECT_EQ (storeOver (file).reduceMotion(), read) << size;
    }
}

TEST_F (UiSettings, AWriteTooLargeToReadBackKeepsOnlyTheStoresKeys)
{
    // Each two-byte character is written back as a six-byte escape: 1.8 MB in all.
    juce::String text ("{\"uiWidth\": 1280, \"other\": \"");
    // In the file these take 600,000 bytes, under the limit, so the first read succeeds. Written
    // back as escapes they take 1,800,000, which the store could never read again.
    text << juce::String::repeatedString (juce::CharPointer_UTF8 ("\xC3\xA9"), 300000)
         << "\", \"showHints\": false, \"quickstartSeen\": \"yes\"}";
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text));
    auto store = storeOver (file);
    ASSERT_EQ (store.uiWidth(), 1280);

    store.set ("reduceMotion", true);
    EXPECT_LE (file.getSize(), 1 << 20);
    // The foreign key goes to make the file fit. quickstartSeen goes as well, because its value is
    // a string and not a bool.
    EXPECT_EQ (keysOf (file).joinIntoString (","), "uiWidth,showHints,reduceMotion,version");
    const auto reread = storeOver (file);
    EXPECT_EQ (reread.uiWidth(), 1280);
    EXPECT_FALSE (reread.showHints());
    EXPECT_TRUE (reread.reduceMotion());
    // The store's memory drops the key too, so it agrees with the file.
    EXPECT_FALSE (store.root.getDynamicObject()->hasProperty ("other"));
}

TEST_F (UiSettings, AWidthOutsideTheIntRangeReadsAsAbsent)
{
    // A fraction is cut off, and both ends of the int range are still accepted. One step past
    // either end gives 0, the same as no width, as do a string and a bool. The lowest int is
    // spelled as a subtraction because 2147483648 by itself does not fit an int.
    const std::pair<const char*, int> cases[] = {
        { "1280", 1280 },
        { "1280.7", 1280 },
        { "2147483647", 2147483647 },
        { "-2147483648", -2147483647 - 1 },
        { "1e10", 0 },
        { "2147483648", 0 },
        { "-2147483649", 0 },
        { "1e308", 0 },
        { "\"1280\"", 0 },
        { "true", 0 },
    };
    file.getParentDirectory().createDirectory();
    for (const auto& [text, width] : cases)
    {
        ASSERT_TRUE (file.replaceWithText (juce::String ("{\"uiWidth\": ") + text + ", \"reduceMotion\": true}"));
        const auto store = storeOver (file);
        EXPECT_EQ (store.uiWidth(), width) << text;
        EXPECT_TRUE (store.reduceMotion()) << text << ": the other keys still count";
    }
}

TEST_F (UiSettings, AnIntegerTooLargeForAnyIntIsReadAsADouble)
{
    file.getParentDirectory().createDirectory();
    // The first number has twenty digits and passes the 64-bit range, so it becomes the nearest
    // double, 1e20. The second still fits and must stay an integer: as a double it would round to
    // -9223372036854775808.
    ASSERT_TRUE (file.replaceWithText ("{\"a\": 99999999999999999999, \"b\": -9223372036854775807}"));
    auto store = storeOver (file);
    EXPECT_TRUE (store.root["a"].isDouble());
    EXPECT_EQ (static_cast<double> (store.root["a"]), 1e20);
    EXPECT_EQ (static_cast<juce::int64> (store.root["b"]), -9223372036854775807);

    // Written back, it stays the same number.
    store.set ("reduceMotion", true);
    EXPECT_EQ (static_cast<double> (storeOver (file).root["a"]), 1e20);
}

TEST_F (UiSettings, AKeyWaitingForItsRetryIsKeptBySetsOfOtherKeys)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText ("{\"uiWidth\": 1000, \"showHints\": false}"));
    auto store = storeOver (file);
    dravik::detail::renameFile = busyRename;
    busyLeft = 1;
    store.set ("reduceMotion", true); // busy: its retry is pending

    // The file does not hold reduceMotion yet. Taking in the file again must therefore not wipe a
    // key that is still waiting to be written, even when this set itself writes nothing.
    store.set ("showHints", false); // the file already says so: nothing to write
    EXPECT_TRUE (store.reduceMotion());
    // Carries the waiting key along with its own, so the pending retry has nothing left to do.
    store.set ("quickstartSeen", true); // a real change, written at once
    EXPECT_TRUE (store.reduceMotion());
    EXPECT_TRUE (storeOver (file).reduceMotion());

    pump (400); // the cancelled retry must not put older text back
    const auto reread = storeOver (file);
    EXPECT_TRUE (reread.reduceMotion());
    EXPECT_TRUE (reread.quickstartSeen());
    EXPECT_FALSE (reread.showHints());
    EXPECT_EQ (reread.uiWidth(), 1000);
}

TEST_F (UiSettings, AKeyWhoseWriteFailedIsKeptBySetsOfOtherKeys)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText ("{\"uiWidth\": 1000}"));
    auto store = storeOver (file);
    dravik::detail::renameFile = failingRename;
    // The rename fails, so the value lives in memory only: this store says true while a fresh one
    // still reads false.
    store.set ("reduceMotion", true);
    EXPECT_TRUE (store.reduceMotion());
    EXPECT_FALSE (storeOver (file).reduceMotion());

    dravik::detail::renameFile = ::rename;
    // The next write that succeeds also brings the key left over from the failed one.
    store.set ("showHints", false);
    auto reread = storeOver (file);
    EXPECT_TRUE (reread.reduceMotion());
    EXPECT_FALSE (reread.showHints());
    EXPECT_EQ (reread.uiWidth(), 1000);

    // Once on the disk, the key is the file's again: another store's later change stands.
    auto other = storeOver (file);
    other.set ("reduceMotion", false);
    // If the store still counted reduceMotion as unsaved, this write would put its own true over
    // the other store's false.
    store.set ("quickstartSeen", true);
    reread = storeOver (file);
    EXPECT_FALSE (reread.reduceMotion());
    EXPECT_TRUE (reread.quickstartSeen());
}

TEST_F (UiSettings, EveryNumberIsWrittenBackAsTheSameDouble)
{
    const char* const numbers[] = {
        "1.7976931348623157e308", "-1.7976931348623157e308", // the largest doubles
        "4.9406564584124654e-324", "2.2250738585072014e-308", "0.30000000000000004", "0.1",
        "123456.78901234567", "1.0000000000000002", "9.999999999999999e22", "1e-7", "-0.0", "100.0", "1e20",
    };
    file.getParentDirectory().createDirectory();
    for (const auto* number : numbers)
    {
        ASSERT_TRUE (file.replaceWithText (juce::String ("{\"n\": ") + number + ", \"reduceMotion\": true}"));
        auto store = storeOver (file);
        ASSERT_TRUE (store.reduceMotion()) << number;
        // strtod gives the reference value, so the reader is checked on its own before the round
        // trip begins.
        ASSERT_EQ (static_cast<double> (store.root["n"]), std::strtod (number, nullptr)) << number;

        store.set ("quickstartSeen", true);
        const auto reread = storeOver (file);
        EXPECT_TRUE (reread.quickstartSeen()) << number;
        // Compares kind and bits: 100.0 must not come back as the integer 100, and -0.0 must keep
        // its sign.
        EXPECT_TRUE (sameValue (reread.root["n"], store.root["n"]))
            << number << " came back as " << reread.root["n"].toString();
    }
}

TEST_F (UiSettings, EveryKindOfValueIsWrittenBackUnchanged)
{
    // A raw string, so the backslashes reach the JSON reader as written. It covers short escapes,
    // a surrogate pair, integers beyond 32 bits, empty containers and a member name that itself
    // needs escaping.
    const juce::String text (R"({"text": "q\" b\\ s\/ \u0007 \b\f\n\r\t \u00e9 \ud83c\udf9b \u20ac \u007f",
        "nothing": null, "yes": true, "no": false, "int": -42, "big": 9223372036854775807, "low": -4000000000,
        "list": [1, "x", [], {}, {"in": [2.5, -1e-300]}], "object": {"deep": {"x": 1, "y": 2}}, "empty": {},
        "n\"a\\m\u00e9\ud83c\udf9b": 1})");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text));
    auto store = storeOver (file);
    ASSERT_EQ (store.root.getDynamicObject()->getProperties().size(), 11);
    // A deep copy, because the root is a shared object that the following set changes.
    const auto before = store.root.clone();

    store.set ("showHints", false);
    const auto reread = storeOver (file);
    EXPECT_FALSE (reread.showHints());
    // Goes through the old members only, since the write adds showHints and version.
    for (const auto& property : before.getDynamicObject()->getProperties())
        EXPECT_TRUE (sameValue (reread.root[property.name], property.value)) << property.name.toString();
}

TEST_F (UiSettings, AFileNearTheMemberLimitSurvivesAClose)
{
    // The reader takes at most 1024 members in all; a close adds three of the store's own.
    struct Case
    {
        int members; // in the file, "reduceMotion" included
        bool nested; // the foreign keys inside one foreign object
        int foreignKept;
    };
    // 1021 members plus quickstartSeen, version and uiWidth make exactly 1024, so all 1020 foreign
    // keys stay. From 1022 the result would be 1025, and the foreign keys are dropped. Nested, the
    // inner members count as well, yet the root holds just one foreign key. From 1025 the file is
    // refused at the start.
    const Case cases[] = {
        { 1021, false, 1020 }, { 1022, false, 0 }, { 1023, false, 0 }, { 1024, false, 0 }, { 1025, false, 0 },
        { 1026, false, 0 },    { 1027, false, 0 }, { 1021, true, 1 },  { 1022, true, 0 },
    };
    file.getParentDirectory().createDirectory();
    for (const auto& c : cases)
    {
        const auto label = juce::String (c.members) + (c.nested ? " nested" : "");
        juce::String foreign;
        // For 1021 flat members this makes 1020 keys, with reduceMotion as the last one. Nested it
        // makes 1019, since the enclosing object counts as a member too.
        for (int i = 1; i < c.members - (c.nested ? 1 : 0); ++i)
            foreign << (i > 1 ? ", " : "") << "\"k" << i << "\": " << i;
        if (c.nested)
            foreign = "\"nest\": {" + foreign + "}";
        ASSERT_TRUE (file.replaceWithText ("{\"reduceMotion\": true, " + foreign + "}")) << label;
        const bool read = c.members <= 1024; // else the file reads as empty from the start
        auto store = storeOver (file);
        ASSERT_EQ (store.reduceMotion(), read) << label;

        store.set ("quickstartSeen", true); // what a close stores
        store.set ("uiWidth", 1200);

        const auto next = storeOver (file);
        EXPECT_TRUE (next.quickstartSeen()) << label;
        EXPECT_EQ (next.uiWidth(), 1200) << label;
        EXPECT_EQ (next.reduceMotion(), read) << label;
        // The store's own keys are quickstartSeen, uiWidth and version, plus reduceMotion if the
        // file could be read.
        EXPECT_EQ (next.root.getDynamicObject()->getProperties().size(), c.foreignKept + (read ? 4 : 3)) << label;
    }
}
