#include "MessageThreadHold.h"
#include "RunLoopUntil.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
using reso::MessageThreadHold;

// This thread is the message thread.
class MessageThreadHoldTest : public ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F (MessageThreadHoldTest, OnTheMessageThreadHoldsAtOnce)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const MessageThreadHold hold (20000);
    EXPECT_TRUE (hold.holds());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);
}

TEST_F (MessageThreadHoldTest, GivesUpWhenTheMessageThreadDoesNotAnswerInTime)
{
    struct Outcome
    {
        juce::WaitableEvent done;
        std::atomic<bool> held { true };
    };
    // The message thread, this one, runs no loop until the host thread is done.
    auto outcome = std::make_shared<Outcome>();
    std::thread host ([outcome] {
        outcome->held = MessageThreadHold (100).holds();
        outcome->done.signal();
    });
    const bool done = outcome->done.wait (20000);
    if (! done)
        host.detach();
    ASSERT_TRUE (done) << "the hold did not give up within 20 s";
    host.join();
    EXPECT_FALSE (outcome->held);

    // Its message arrives late and passes straight through.
    std::atomic<bool> ran { false };
    juce::MessageManager::callAsync ([&ran] { ran = true; });
    EXPECT_TRUE (kirne::test::runLoopUntil ([&] { return ran.load(); }));
}
} // namespace
