#pragma once

#include <chrono>
#include <thread>

namespace kirne::test
{
// Waits for the condition with the message thread held, as a busy host holds
// it, so nothing that needs the message thread can happen meanwhile; true when
// it held before the deadline. Only for conditions other threads bring about.
template <typename Condition>
bool waitWithoutMessages (Condition&& condition, int deadlineMs = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (deadlineMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}
} // namespace kirne::test
