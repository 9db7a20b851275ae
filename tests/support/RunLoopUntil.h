#pragma once

#include <juce_events/juce_events.h>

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
} // namespace kirne::test
