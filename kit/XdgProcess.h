#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace dravik::ui::family::xdg
{
// Starts a program detached: it ends up a child of init, in a session of its
// own, with its standard streams on /dev/null and none of this process's other
// descriptors. False when it could not be started, a failed exec included.
// Returns within timeoutMs; an exec that has not reported by then counts as
// started, as a process forked meanwhile by another thread can hold the report
// back for as long as it runs.
bool startDetached (const juce::File& program, const juce::StringArray& args, int timeoutMs);

// What a program printed on its standard output, and how it ended.
struct Output
{
    // -1 when a signal ended it; empty when its end was not ours to see, as
    // when the host ignores SIGCHLD and the system reaps its children.
    std::optional<int> exitCode;
    std::string text;
};

// Runs a program to its end with its standard output captured, its other
// streams on /dev/null and none of this process's other descriptors. Empty when
// it could not be started, or printed more than maxBytes, or did not end within
// timeoutMs, its exec's report included; it is then killed. The child is reaped
// whatever happens.
std::optional<Output> runCaptured (const juce::File& program, const juce::StringArray& args, int timeoutMs,
                                   std::size_t maxBytes);

namespace detail
{
// Makes the calls above take the way they take on a kernel without
// close_range; tests set it.
extern bool closeRangeMissing;

// Called just before each fork, null otherwise: tests open a descriptor there,
// as another thread of the host might at that moment.
extern void (*beforeFork)();
} // namespace detail
} // namespace dravik::ui::family::xdg
