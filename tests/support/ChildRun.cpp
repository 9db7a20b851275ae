/*
 * Forks to run a case and gathers its report, exit code and signal into one outcome. In inChild
 * the parent reads the pipe until a zero byte, the pipe's end or the deadline, then reaps the
 * child and kills what is left of its group. The display variants first start a server, and a
 * window manager where asked, then take the same path with DISPLAY set; if either does not start,
 * the case is not run and the message says why.
 */
#include "ChildRun.h"

#include "ScopedEnvironment.h"
#include "WindowManager.h"
#include "XvfbServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kirne::test
{
ChildOutcome inChild (const std::function<std::string()>& run, int deadlineMs)
{
    ChildOutcome outcome;
    int fds[2];
    // O_CLOEXEC closes the pipe in programs the child executes, which could otherwise hold its
    // write end open.
    if (::pipe2 (fds, O_CLOEXEC) != 0)
        return { 0, -1, "no pipe" };
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setpgid (0, 0);
        ::close (fds[0]);
        // The zero counts in the size: an empty report is one byte and exits with 0, anything
        // longer with 1.
        const auto report = run() + '\0';
        [[maybe_unused]] const auto written = ::write (fds[1], report.data(), report.size());
        ::_exit (report.size() == 1 ? 0 : 1);
    }
    ::close (fds[1]);
    if (pid < 0)
    {
        ::close (fds[0]);
        return { 0, -1, "no child" };
    }
    ::setpgid (pid, pid);

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (deadlineMs);
    bool complete = false;
    while (! complete)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
        struct pollfd p { fds[0], POLLIN, 0 };
        if (left <= 0 || ::poll (&p, 1, (int) left) == 0)
        {
            ::kill (-pid, SIGKILL);
            outcome.message = "no answer within the deadline";
            break;
        }
        char buffer[512];
        const auto n = ::read (fds[0], buffer, sizeof (buffer));
        if (n > 0)
            outcome.message.append (buffer, (size_t) n);
        else if (n == 0 || errno != EINTR)
            break;
        // A report of "bad" arrives as four bytes, maybe over several reads, and is cut to three.
        if (const auto zero = outcome.message.find ('\0'); zero != std::string::npos)
        {
            outcome.message.resize (zero);
            complete = true;
        }
    }
    ::close (fds[0]);
    int status = 0;
    ::waitpid (pid, &status, 0);
    ::kill (-pid, SIGKILL);
    // A child killed at the deadline shows up here as SIGKILL, along with the message.
    if (WIFSIGNALED (status))
        outcome.signal = WTERMSIG (status);
    if (WIFEXITED (status))
        outcome.exitCode = WEXITSTATUS (status);
    return outcome;
}

namespace
{
ChildOutcome inChildOn (const std::string& display, const std::function<std::string()>& run, int deadlineMs)
{
    return inChild (
        [&] {
            // Set after the fork, so the parent's DISPLAY stays as it is.
            const ScopedVariable variable ("DISPLAY", display);
            return run();
        },
        deadlineMs);
}
} // namespace

ChildOutcome inChildOnOwnDisplay (const std::function<std::string()>& run, int deadlineMs,
                                  const std::vector<std::string>& serverArgs)
{
    const XvfbServer server (serverArgs);
    if (server.display().empty())
        return { 0, -1, "no X server: " + server.problem() };
    return inChildOn (server.display(), run, deadlineMs);
}

ChildOutcome inChildUnderWindowManager (const std::function<std::string()>& run, int deadlineMs)
{
    const XvfbServer server ({});
    if (server.display().empty())
        return { 0, -1, "no X server: " + server.problem() };
    // Declared after the server, so it is destroyed first, while its display is still there.
    const WindowManager manager (server.display());
    if (! manager.problem().empty())
        return { 0, -1, "no window manager: " + manager.problem() };
    return inChildOn (server.display(), run, deadlineMs);
}
} // namespace kirne::test
