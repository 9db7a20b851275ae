#include "DravikUiSettings.h"
#include "HostileFiles.h"
#include "RunLoopUntil.h"
#include "SupportFiles.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>

using dravik::ui::DravikUiSettings;

namespace
{
class UiSettings : public ::testing::Test
{
protected:
    UiSettings()
    {
        folder.createDirectory();
    }

    ~UiSettings() override
    {
        dravik::detail::renameFile = ::rename;
        folder.deleteRecursively();
    }

    DravikUiSettings storeOver (const juce::File& f)
    {
        DravikUiSettings store;
        store.file = f;
        store.reload();
        return store;
    }

    juce::StringArray keysOf (const juce::File& f)
    {
        juce::StringArray keys;

        const auto parsed = juce::JSON::parse (f.loadFileAsString());

        if (auto* object = parsed.getDynamicObject())
            for (const auto& property : object->getProperties())
                keys.add (property.name.toString());

        return keys;
    }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("kirne-settings-" + juce::Uuid().toString()) };
    juce::File file { folder.getChildFile ("KIRNE/ui-settings.json") };
};

std::atomic<int> busyLeft { 0 };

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

// Read whole, it would turn the hints off.
bool hugeSettings (const juce::File& file)
{
    return kirne::test::makeSparseHuge (file, "{\"showHints\": false}");
}

// A target the write can never replace, as in a read-only folder.
int failingRename (const char*, const char*)
{
    errno = EROFS;
    return -1;
}

void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace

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
    busyLeft = 2;
    store.set ("uiWidth", 1500);
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_TRUE (kirne::test::runLoopUntil ([this] { return storeOver (file).uiWidth() == 1500; }));
}

TEST_F (UiSettings, ANewerWriteWinsOverAPendingRetry)
{
    auto store = storeOver (file);
    dravik::detail::renameFile = busyRename;
    busyLeft = 1;
    store.set ("uiWidth", 1500); // busy: a retry is pending
    store.set ("uiWidth", 1600); // succeeds at once
    pump (600); // a fixed time, past the retry: it shows the retry does not write
    EXPECT_EQ (storeOver (file).uiWidth(), 1600);
}

TEST_F (UiSettings, HostileFilesReadAsDefaultsAndStayUntilARealChange)
{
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
        { "1 GiB file", {}, hugeSettings },
    };
    file.getParentDirectory().createDirectory();

    for (const auto& c : cases)
    {
        file.deleteFile();
        if (c.make != nullptr)
            ASSERT_TRUE (c.make (file)) << c.label;
        else
            ASSERT_TRUE (file.replaceWithData (c.text.data(), c.text.size())) << c.label;
        const auto before = kirne::test::entryOf (file);

        auto store = storeOver (file);
        EXPECT_NE (store.root.getDynamicObject(), nullptr) << c.label;
        EXPECT_EQ (store.uiWidth(), 0) << c.label;
        EXPECT_FALSE (store.reduceMotion()) << c.label;
        EXPECT_TRUE (store.showHints()) << c.label;
        EXPECT_FALSE (store.quickstartSeen()) << c.label;
        EXPECT_TRUE (kirne::test::sameEntry (before, kirne::test::entryOf (file))) << c.label;

        store.set ("quickstartSeen", true);
        EXPECT_TRUE (storeOver (file).quickstartSeen()) << c.label;
        EXPECT_EQ (keysOf (file).joinIntoString (","), "quickstartSeen,version") << c.label;
    }
}

TEST_F (UiSettings, OnlyAFileOfAtMostOneMebibyteIsRead)
{
    file.getParentDirectory().createDirectory();
    for (const auto& [size, read] : { std::pair { 1 << 20, true }, std::pair { (1 << 20) + 1, false } })
    {
        std::string text ("{\"reduceMotion\": true, \"pad\": \"\"}");
        text.insert (text.size() - 2, (size_t) size - text.size(), 'x');
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
        EXPECT_EQ (storeOver (file).reduceMotion(), read) << size;
    }
}

TEST_F (UiSettings, AWriteTooLargeToReadBackKeepsOnlyTheStoresKeys)
{
    // Each two-byte character is written back as a six-byte escape: 1.8 MB in all.
    juce::String text ("{\"uiWidth\": 1280, \"other\": \"");
    text << juce::String::repeatedString (juce::CharPointer_UTF8 ("\xC3\xA9"), 300000)
         << "\", \"showHints\": false, \"quickstartSeen\": \"yes\"}";
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text));
    auto store = storeOver (file);
    ASSERT_EQ (store.uiWidth(), 1280);

    store.set ("reduceMotion", true);
    EXPECT_LE (file.getSize(), 1 << 20);
    EXPECT_EQ (keysOf (file).joinIntoString (","), "uiWidth,showHints,reduceMotion,version");
    const auto reread = storeOver (file);
    EXPECT_EQ (reread.uiWidth(), 1280);
    EXPECT_FALSE (reread.showHints());
    EXPECT_TRUE (reread.reduceMotion());
    EXPECT_FALSE (store.root.getDynamicObject()->hasProperty ("other"));
}

TEST_F (UiSettings, AWidthOutsideTheIntRangeReadsAsAbsent)
{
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

    store.set ("showHints", false); // the file already says so: nothing to write
    EXPECT_TRUE (store.reduceMotion());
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
    store.set ("reduceMotion", true);
    EXPECT_TRUE (store.reduceMotion());
    EXPECT_FALSE (storeOver (file).reduceMotion());

    dravik::detail::renameFile = ::rename;
    store.set ("showHints", false);
    auto reread = storeOver (file);
    EXPECT_TRUE (reread.reduceMotion());
    EXPECT_FALSE (reread.showHints());
    EXPECT_EQ (reread.uiWidth(), 1000);

    // Once on the disk, the key is the file's again: another store's later change stands.
    auto other = storeOver (file);
    other.set ("reduceMotion", false);
    store.set ("quickstartSeen", true);
    reread = storeOver (file);
    EXPECT_FALSE (reread.reduceMotion());
    EXPECT_TRUE (reread.quickstartSeen());
}
