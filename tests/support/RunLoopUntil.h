#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace kirne::test
{
// Runs the message loop until the condition holds or the deadline passes; true
// when it held. The default deadline is generous: a loaded machine can hold the
// message thread up for seconds, and a passing test returns as soon as it holds.
template <typename Condition>
bool runLoopUntil (Condition&& condition, int deadlineMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + deadlineMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

// Runs the message loop until everything posted before the call has been
// delivered, as it has by the time a person reacts to what the window shows.
inline bool runPostedMessages()
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    return runLoopUntil ([delivered] { return *delivered; });
}
} // namespace kirne::test
