#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kirne::test
{
struct ChildOutcome
{
    int signal = 0;      // what ended the child, if a signal did
    int exitCode = -1;   // its exit code, if it exited
    std::string message; // what it reported; empty: all went well
};

// Runs one case in a child process, so that a crash ends that case alone; its
// report comes back through a pipe. A child still running at the deadline is killed.
// The child runs in a process group of its own, which goes once the report is in:
// the framework in the UI starts helper programs (gsettings) with fork and exec,
// and under AddressSanitizer a fork taken while another thread holds the
// allocator's lock leaves a copy that spins before exec, holding the pipe open.
// So the report ends in a zero byte instead of at the pipe's end.
ChildOutcome inChild (const std::function<std::string()>& run, int deadlineMs = 120000);

// The same, with DISPLAY in the child naming an X server of the case's own, for
// cases that move the pointer or read the screen without meeting other tests' windows;
// the server starts with the given further arguments, such as { "-extension", "GLX" }.
ChildOutcome inChildOnOwnDisplay (const std::function<std::string()>& run, int deadlineMs = 120000,
                                  const std::vector<std::string>& serverArgs = {});

// The same, with openbox managing that X server's screen, for cases that meet
// what a desktop does: top-level windows framed, and the focus moved on each click.
ChildOutcome inChildUnderWindowManager (const std::function<std::string()>& run, int deadlineMs = 120000);
} // namespace kirne::test
