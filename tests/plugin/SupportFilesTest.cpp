/*
 * Checks, on real files in a temporary home, how text reaches its target through a temporary file
 * and a rename, and how busy renames are retried. The fixture swaps the library's rename function
 * for flakyRename, whose global counters set how many renames fail and record how many were made.
 * The direct tests call writeTextAtomically and look at the outcome, the target and the folder's
 * entries. The retry tests pass a callback and, where the answer comes later, turn the message
 * loop until it has stored an outcome.
 */
#include "FileSizeLimit.h"
#include "RunLoopUntil.h"
#include "SupportFiles.h"
#include "TempHome.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <thread>

namespace
{
// The rename seam: the next busyRenames calls fail with busyErrno, the rest rename.
std::atomic<int> busyRenames { 0 };
std::atomic<int> busyErrno { EBUSY };
std::atomic<int> renameCalls { 0 };

// Counts the call before deciding its result, so failed attempts are in renameCalls too. With
// busyRenames at 2, two calls return -1 with busyErrno set and the third renames for real. The
// counters are atomic because one test makes its first attempt on a worker thread.
int flakyRename (const char* from, const char* to)
{
    ++renameCalls;
    if (busyRenames > 0)
    {
        --busyRenames;
        errno = busyErrno;
        return -1;
    }
    return ::rename (from, to);
}

class AtomicWrite : public ::testing::Test
{
protected:
    // The counters and the function pointer outlive a fixture, so each test has to start by
    // setting them afresh.
    AtomicWrite()
    {
        busyRenames = 0;
        busyErrno = EBUSY;
        renameCalls = 0;
        dravik::detail::renameFile = flakyRename;
    }

    ~AtomicWrite() override { dravik::detail::renameFile = ::rename; }

    juce::File folder() const { return home.path().getChildFile ("out"); }

    // Every entry of a folder, hidden ones included.
    static juce::StringArray namesIn (const juce::File& dir)
    {
        juce::StringArray names;
        for (const auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());
        // The directory listing comes in no fixed order; sorting lets it be compared with a
        // literal list.
        names.sort (false);
        return names;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    kirne::test::TempHome home;
};
} // namespace

TEST_F (AtomicWrite, SupportRootLiesInTheUserConfigFolder)
{
    EXPECT_EQ (dravik::supportRoot().value_or (juce::File()), home.path().getChildFile (".config/Dravik"));
    EXPECT_FALSE (home.path().getChildFile (".config").exists());
}

TEST_F (AtomicWrite, CreatesAMissingFolderAndReplacesTheWholeText)
{
    const auto target = folder().getChildFile ("deep/settings.json");
    EXPECT_EQ (dravik::writeTextAtomically (target, "a much longer first text\r\nwith two lines"), dravik::WriteOutcome::written);
    EXPECT_EQ (target.loadFileAsString(), "a much longer first text\r\nwith two lines");

    // Shorter than the first text, so a leftover tail of that one would show. The ü takes two
    // bytes in UTF-8, which makes 5 bytes out of four characters.
    EXPECT_EQ (dravik::writeTextAtomically (target, juce::String::fromUTF8 ("kürz")), dravik::WriteOutcome::written);
    juce::MemoryBlock bytes;
    target.loadFileAsData (bytes);
    EXPECT_EQ (bytes.toString(), juce::String::fromUTF8 ("kürz"));
    EXPECT_EQ (bytes.getSize(), 5u); // UTF-8, no byte-order mark
    EXPECT_EQ (namesIn (target.getParentDirectory()), juce::StringArray ("settings.json"));
}

TEST_F (AtomicWrite, EmptyTextGivesAnEmptyFile)
{
    const auto target = folder().getChildFile ("empty.txt");
    ASSERT_EQ (dravik::writeTextAtomically (target, {}), dravik::WriteOutcome::written);
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
}

TEST_F (AtomicWrite, EmptyTargetFailsAndCreatesNothing)
{
    // A relative temporary name would land in the working folder: watch an empty one.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // The working folder belongs to the whole process, which is why the previous one is put back
    // at the end.
    ASSERT_TRUE (home.path().setAsCurrentWorkingDirectory());
    EXPECT_EQ (dravik::writeTextAtomically (juce::File(), "text"), dravik::WriteOutcome::failed);
    EXPECT_EQ (namesIn (home.path()), juce::StringArray());
    EXPECT_EQ (renameCalls, 0);
    previous.setAsCurrentWorkingDirectory();
}

TEST_F (AtomicWrite, FailedRenamesLeaveTheTargetAndNoTemporaryFile)
{
    struct Case
    {
        int error;
        dravik::WriteOutcome outcome;
    };
    const Case cases[] = {
        { EBUSY, dravik::WriteOutcome::busy },
        { ETXTBSY, dravik::WriteOutcome::busy },
        { EACCES, dravik::WriteOutcome::failed },
        { EXDEV, dravik::WriteOutcome::failed },
    };
    const auto target = folder().getChildFile ("kept.txt");
    ASSERT_EQ (dravik::writeTextAtomically (target, "old"), dravik::WriteOutcome::written);
    for (const auto& c : cases)
    {
        // One failure is enough because writeTextAtomically tries once: a second rename inside the
        // same call would succeed and turn the outcome into written.
        busyRenames = 1;
        busyErrno = c.error;
        EXPECT_EQ (dravik::writeTextAtomically (target, "new"), c.outcome) << c.error;
        EXPECT_EQ (target.loadFileAsString(), "old");
        EXPECT_EQ (namesIn (folder()), juce::StringArray ("kept.txt"));
    }
}

TEST_F (AtomicWrite, ShortWriteFailsAndLeavesTheTargetByteForByte)
{
    const auto target = folder().getChildFile ("kept.txt");
    // 180 bytes, more than the 100 the limit below lets through, so a target that was rewritten in
    // place could not keep this text.
    const auto old = juce::String::repeatedString ("old text ", 20);
    ASSERT_EQ (dravik::writeTextAtomically (target, old), dravik::WriteOutcome::written);

    // A disk that takes 100 bytes: the first bytes fit, the rest come back short.
    for (const auto size : { 101, 4096, 1 << 20 })
    {
        // The sizes run from one byte past the limit to 1 MiB, so the shortfall is met both by a
        // tiny remainder and by a text far larger than the limit.
        const auto text = juce::String::repeatedString ("n", size);
        const int code = kirne::test::runWithFileSizeLimit (100, [&] { return (int) dravik::writeTextAtomically (target, text); });
        EXPECT_EQ (code, (int) dravik::WriteOutcome::failed) << size;
        EXPECT_EQ (target.loadFileAsString(), old) << size;
        EXPECT_EQ (namesIn (folder()), juce::StringArray ("kept.txt")) << size;
    }
    // What fits is still written.
    EXPECT_EQ (kirne::test::runWithFileSizeLimit (100, [&] { return (int) dravik::writeTextAtomically (target, "fits"); }),
               (int) dravik::WriteOutcome::written);
    EXPECT_EQ (target.loadFileAsString(), "fits");
}

TEST_F (AtomicWrite, TargetThatIsAFolderFailsWithoutLeftovers)
{
    const auto target = folder().getChildFile ("taken");
    // Something inside the folder makes it visible if the write cleared or replaced the folder.
    ASSERT_TRUE (target.getChildFile ("inside").createDirectory());
    EXPECT_EQ (dravik::writeTextAtomically (target, "text"), dravik::WriteOutcome::failed);
    EXPECT_TRUE (target.getChildFile ("inside").isDirectory());
    EXPECT_EQ (namesIn (folder()), juce::StringArray ("taken"));
}

TEST_F (AtomicWrite, RetriesWhileBusyAndWritesOnTheThirdAttempt)
{
    const auto target = folder().getChildFile ("retry.txt");
    // Attempts one and two fail and the third renames, which uses up exactly the three attempts
    // allowed below.
    busyRenames = 2;
    std::optional<dravik::WriteOutcome> outcome;
    int calls = 0;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    double finishedAt = 0;
    dravik::writeTextWithRetry (target, "third time", [&] (dravik::WriteOutcome o) {
        ++calls;
        outcome = o;
        finishedAt = juce::Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
    }, nullptr, 3, 140);
    // The first attempt runs inside the call itself, hence one rename already, but a busy result
    // with attempts left is not reported yet.
    EXPECT_FALSE (outcome.has_value());
    EXPECT_EQ (renameCalls, 1);

    ASSERT_TRUE (kirne::test::runLoopUntil ([&outcome] { return outcome.has_value(); }));
    EXPECT_EQ (*outcome, dravik::WriteOutcome::written);
    EXPECT_EQ (target.loadFileAsString(), "third time");
    EXPECT_EQ (renameCalls, 3);
    // Two waits of 140 ms lie between three attempts, 280 ms in all; the bound leaves 5 ms for
    // timer rounding.
    EXPECT_GE (finishedAt - start, 275.0);
    EXPECT_LT (finishedAt - start, 5000.0); // generous: the machine may be busy

    // A fixed time: it shows that no second outcome follows.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    EXPECT_EQ (calls, 1);
}

TEST_F (AtomicWrite, BusyEveryTimeReportsBusyAfterTheLastAttempt)
{
    busyRenames = 100;
    std::optional<dravik::WriteOutcome> outcome;
    dravik::writeTextWithRetry (folder().getChildFile ("never.txt"), "x", [&] (auto o) { outcome = o; }, nullptr, 3, 20);
    ASSERT_TRUE (kirne::test::runLoopUntil ([&outcome] { return outcome.has_value(); }));
    EXPECT_EQ (outcome, dravik::WriteOutcome::busy);
    EXPECT_EQ (renameCalls, 3);
    EXPECT_EQ (namesIn (folder()), juce::StringArray());
}

TEST_F (AtomicWrite, OneAttemptReportsBusyAtOnce)
{
    busyRenames = 1;
    std::optional<dravik::WriteOutcome> outcome;
    dravik::writeTextWithRetry (folder().getChildFile ("once.txt"), "x", [&] (auto o) { outcome = o; }, nullptr, 1, 140);
    // No message loop has run here, so with no attempt left the callback must have fired inside
    // the call.
    EXPECT_EQ (outcome, dravik::WriteOutcome::busy);
    EXPECT_EQ (renameCalls, 1);
}

TEST_F (AtomicWrite, CancelEndsTheWrite)
{
    // Set before the call: nothing is tried.
    auto cancel = std::make_shared<std::atomic<bool>> (true);
    std::optional<dravik::WriteOutcome> outcome;
    dravik::writeTextWithRetry (folder().getChildFile ("a.txt"), "x", [&] (auto o) { outcome = o; }, cancel, 3, 20);
    EXPECT_EQ (outcome, dravik::WriteOutcome::failed);
    EXPECT_EQ (renameCalls, 0);

    // Set between attempts: the next tick ends it without another attempt.
    cancel->store (false);
    // Without this the wait below would end at once on the outcome of the first half.
    outcome.reset();
    busyRenames = 100;
    dravik::writeTextWithRetry (folder().getChildFile ("b.txt"), "x", [&] (auto o) { outcome = o; }, cancel, 3, 20);
    EXPECT_EQ (renameCalls, 1);
    cancel->store (true);
    ASSERT_TRUE (kirne::test::runLoopUntil ([&outcome] { return outcome.has_value(); }));
    // Enough failures are left for all three attempts, so an uncancelled run would end as busy
    // after three renames. Failed after one rename can come from the flag alone.
    EXPECT_EQ (outcome, dravik::WriteOutcome::failed);
    EXPECT_EQ (renameCalls, 1);
    EXPECT_FALSE (folder().getChildFile ("b.txt").exists());
}

TEST_F (AtomicWrite, RetriesStartedOnAnotherThreadRunOnTheMessageThread)
{
    const auto target = folder().getChildFile ("worker.txt");
    // The worker's own attempt uses up this failure, which leaves the second and last attempt to
    // the message thread.
    busyRenames = 1;
    std::optional<dravik::WriteOutcome> outcome;
    bool onMessageThread = false;
    std::thread worker ([&] {
        dravik::writeTextWithRetry (target, "from a worker", [&] (auto o) {
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            outcome = o;
        }, nullptr, 2, 20);
    });
    // This thread is the message thread and is blocked here, so the worker's call has to return
    // without waiting for it.
    worker.join();
    ASSERT_TRUE (kirne::test::runLoopUntil ([&outcome] { return outcome.has_value(); }));
    EXPECT_EQ (outcome, dravik::WriteOutcome::written);
    EXPECT_TRUE (onMessageThread);
    EXPECT_EQ (target.loadFileAsString(), "from a worker");
}

TEST_F (AtomicWrite, ScheduledRetriesWithNoAttemptsReportBusy)
{
    std::optional<dravik::WriteOutcome> outcome;
    dravik::scheduleTextWriteRetries (folder().getChildFile ("none.txt"), "x", [&] (auto o) { outcome = o; }, nullptr, 0, 20);
    // With zero attempts there is nothing to schedule: the callback fires inside the call, and no
    // rename is made.
    EXPECT_EQ (outcome, dravik::WriteOutcome::busy);
    EXPECT_EQ (renameCalls, 0);
}
