/*
 * Checks that the motion settings notify listeners on real changes alone, and that listeners may
 * leave in the middle of a notification. Recorders write what they hear into the fixture's shared
 * log, so one vector shows both who was called and in what order. The reduced flag outlives a
 * single test, so the fixture puts it back to false before and after each one.
 */
#include "Motion.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace dravik::ui
{
namespace
{
struct Recorder : motion::Listener
{
    explicit Recorder (std::vector<juce::String>& logToUse, juce::String nameToUse) : log (logToUse), name (nameToUse) {}
    // Recorders are locals of a test and TearDown may still send a change after they are gone, so
    // each must leave the listener list as it dies.
    ~Recorder() override { motion::removeListener (this); }

    void reduceMotionChanged (bool reduced) override
    {
        // Logs before running the hook, so the entry stands even when the hook removes this
        // listener or destroys another.
        log.push_back (name + (reduced ? " reduced" : " full"));
        if (onReduce)
            onReduce();
    }

    void motionStillChanged() override { log.push_back (name + " still"); }

    std::vector<juce::String>& log;
    juce::String name;
    std::function<void()> onReduce;
};

class Motion : public ::testing::Test
{
protected:
    void SetUp() override { motion::setReduced (false); }
    void TearDown() override { motion::setReduced (false); }

    std::vector<juce::String> log;
};

TEST_F (Motion, ListenersHearOnlyChanges)
{
    Recorder a (log, "a"), b (log, "b");
    motion::addListener (&a);
    motion::addListener (&b);
    motion::addListener (&a); // once only

    motion::setReduced (false);
    motion::setReduced (true);
    motion::setReduced (true);
    EXPECT_TRUE (motion::detail::flag().load());

    juce::Component c;
    motion::setStill (c, false); // absent already reads as not still
    motion::setStill (c, true);
    motion::setStill (c, true);
    motion::setStill (c, false);

    // Of the three setReduced calls, the first repeats the value from SetUp and the last repeats
    // the second, which leaves one change. The still mark changes twice, on and then off.
    EXPECT_EQ (log, (std::vector<juce::String> { "a reduced", "b reduced", "a still", "b still", "a still", "b still" }));
}

TEST_F (Motion, StillMarkIsTrueOrAbsentAndInherited)
{
    juce::Component parent, child;
    parent.addChildComponent (child);

    motion::setStill (parent, true);
    EXPECT_TRUE ((bool) parent.getProperties()[motion::detail::stillId()]);
    EXPECT_TRUE (motion::isStill (child));
    EXPECT_EQ (motion::detail::stillId().toString(), "dravikMotionStill");

    motion::setStill (parent, false);
    EXPECT_FALSE (parent.getProperties().contains (motion::detail::stillId()));
    EXPECT_FALSE (motion::isStill (child));
}

TEST_F (Motion, ListenersMayLeaveWhileBeingNotified)
{
    Recorder a (log, "a"), b (log, "b"), c (log, "c");
    motion::addListener (&a);
    motion::addListener (&b);
    motion::addListener (&c);

    // a removes itself and c: c, already in the snapshot, must be skipped.
    a.onReduce = [&] { motion::removeListener (&a); motion::removeListener (&c); };
    motion::setReduced (true);
    EXPECT_EQ (log, (std::vector<juce::String> { "a reduced", "b reduced" }));

    log.clear();
    motion::setReduced (false);
    EXPECT_EQ (log, (std::vector<juce::String> { "b full" }));
}

TEST_F (Motion, ListenerDestroyedDuringNotificationIsNotCalled)
{
    Recorder a (log, "a");
    auto b = std::make_unique<Recorder> (log, "b");
    motion::addListener (&a);
    motion::addListener (b.get());

    // Destroying b runs its destructor, which takes it off the list while the notification that
    // called a is still under way.
    a.onReduce = [&] { b.reset(); };
    motion::setReduced (true);
    EXPECT_EQ (log, (std::vector<juce::String> { "a reduced" }));
}
} // namespace
} // namespace dravik::ui
