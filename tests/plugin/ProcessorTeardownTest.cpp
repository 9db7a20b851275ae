#include "ProcessorFixture.h"
#include "RunLoopUntil.h"
#include "TempHome.h"

#include <functional>
#include <string>
#include <thread>

namespace
{
// A host frees the plug-in on a thread of its own (JUCE's LV2 wrapper does, after
// the last editor closed) while the message thread is inside one of the
// processor's callbacks. The callback stands still long enough for the deletion
// to finish if nothing holds it off; if it finished, the message thread went on
// through freed memory.
class ProcessorTeardown : public kirne::test::ProcessorFixture
{
protected:
    ~ProcessorTeardown() override
    {
        // A deletion waiting for the message thread needs it running to finish.
        if (host.joinable())
        {
            kirne::test::runLoopUntil ([this] { return deleted.wait (0); });
            host.join();
        }
    }

    // Called on the message thread, inside the processor's callback.
    void deleteOnAHostThreadFromInside()
    {
        if (host.joinable())
            return;
        host = std::thread ([this, doomed = proc.release()] {
            delete doomed;
            deleted.signal();
        });
        // A fixed time: it shows that the deletion does not finish meanwhile.
        deletedWhileInside = deleted.wait (250);
    }

    // Lets the message thread run until the host thread has deleted the processor.
    bool runUntilDeleted()
    {
        if (! kirne::test::runLoopUntil ([this] { return deleted.wait (0); }) || ! host.joinable())
            return false;
        host.join();
        return true;
    }

    juce::WaitableEvent deleted { true };
    std::thread host;
    bool deletedWhileInside = false;
};

TEST_F (ProcessorTeardown, WaitsForTheParameterStateFlushOnTheMessageThread)
{
    struct Inside : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { call(); }
        std::function<void()> call;
    } inside;
    inside.call = [this] { deleteOnAHostThreadFromInside(); };

    // The parameter state copies a changed value into its tree on its timer.
    proc->apvts.state.addListener (&inside);
    setPlain ("depth", plain ("depth") > 0.5f ? 0.2f : 0.8f);
    ASSERT_TRUE (runUntilDeleted());
    EXPECT_FALSE (deletedWhileInside);
}

TEST_F (ProcessorTeardown, WaitsForTheLatencyUpdateOnTheMessageThread)
{
    struct Inside : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged && call)
                call();
        }
        std::function<void()> call;
    } other, inside;
    inside.call = [this] { deleteOnAHostThreadFromInside(); };

    // Listeners are told last first: the processor goes on to the other one.
    proc->addListener (&other);
    proc->addListener (&inside);
    setPlain ("quality", 2.0f);
    ASSERT_TRUE (runUntilDeleted());
    EXPECT_FALSE (deletedWhileInside);
}

TEST_F (ProcessorTeardown, WaitsForTheEditStateNoticeOnTheMessageThread)
{
    int notices = 0;
    proc->editState.onChange = [this, &notices] {
        deleteOnAHostThreadFromInside();
        ++notices;
    };
    // A change to the comparison slots made on another thread posts the notice.
    std::thread change ([this] { proc->editState.copyActiveToOther(); });
    change.join();
    ASSERT_TRUE (runUntilDeleted());
    EXPECT_FALSE (deletedWhileInside);
    EXPECT_EQ (notices, 1);
}

// A host that frees the processor on a thread of its own once the message loop
// was told to stop: no message thread answers any more, so the deletion must not
// wait for one. Each run is a second process, killed if it does not finish.
TEST (ProcessorTeardownWithoutALoop, FreeingOnHostThreadsReturnsAfterTheLoopWasToldToStop)
{
    const kirne::test::TempHome home;
    for (const char* mode : { "stopped", "eight" })
    {
        SCOPED_TRACE (mode);
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (juce::StringArray { KIRNE_TEARDOWN_CHILD, mode }));
        // Generous: a starved machine takes seconds to start the process and
        // build its instances, while a deletion that waits for ever never ends.
        const bool finished = child.waitForProcessToFinish (60000);
        if (! finished)
            child.kill();
        ASSERT_TRUE (finished) << "a deletion did not return within 60 s";
        EXPECT_EQ (child.getExitCode(), 0u);
        EXPECT_TRUE (child.readAllProcessOutput().contains ("freed"));
    }
}
} // namespace
