#include "XdgProcess.h"

#if JUCE_LINUX || JUCE_BSD
 #include <fcntl.h>
 #include <poll.h>
 #include <signal.h>
 #include <sys/syscall.h>
 #include <sys/wait.h>
 #include <unistd.h>

 #include <cerrno>
 #include <chrono>
 #include <vector>

namespace dravik::ui::family::xdg
{
namespace
{
using Clock = std::chrono::steady_clock;

// Everything below that runs in a child between fork and exec makes only
// async-signal-safe calls; whatever needs memory is made before the fork.
struct Command
{
    Command (const juce::File& program, const juce::StringArray& args)
        : path (program.getFullPathName()), openMax ((int) sysconf (_SC_OPEN_MAX))
    {
        for (const auto& arg : args)
            argv.push_back (const_cast<char*> (arg.toRawUTF8()));
        argv.push_back (nullptr);
    }

    juce::String path;
    std::vector<char*> argv;
    int openMax;
};

// Descriptors 3 and up are closed by the exec, not before, so the exec
// failure report below still reaches the parent. close_range is called through
// syscall so that the plug-in does not need a C library that has it.
void closeAllOnExec (int openMax)
{
 #if defined(SYS_close_range) && defined(CLOSE_RANGE_CLOEXEC)
    if (syscall (SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
 #endif
    for (int fd = 3; fd < openMax; ++fd)
        fcntl (fd, F_SETFD, FD_CLOEXEC);
}

// In the child: standard input and error on /dev/null, standard output on
// output (or /dev/null), then the program. When exec fails its errno goes
// down report, whose write end the exec would otherwise have closed.
[[noreturn]] void execChild (const Command& command, int output, int report)
{
    const auto devNull = ::open ("/dev/null", O_RDWR | O_CLOEXEC);
    dup2 (devNull, STDIN_FILENO);
    dup2 (output >= 0 ? output : devNull, STDOUT_FILENO);
    dup2 (devNull, STDERR_FILENO);
    closeAllOnExec (command.openMax);
    execv (command.path.toRawUTF8(), command.argv.data());
    const int error = errno;
    [[maybe_unused]] const auto written = write (report, &error, sizeof error);
    _exit (127);
}

bool makePipe (int ends[2])
{
    return pipe2 (ends, O_CLOEXEC) == 0;
}

// Whether the child reported a failure: the pipe ends without a word when
// the exec succeeded.
bool reportedFailure (int report)
{
    int error = 0;
    ssize_t got = 0;
    do
        got = read (report, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close (report);
    return got > 0;
}

enum class Ended
{
    no,
    yes,
    unknown, // not this process's child any more
};

Ended reap (pid_t child, int options, int& status)
{
    pid_t reaped = 0;
    do
        reaped = waitpid (child, &status, options);
    while (reaped < 0 && errno == EINTR);
    return reaped == child ? Ended::yes : (reaped == 0 ? Ended::no : Ended::unknown);
}

int millisecondsUntil (Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
    return left > 0 ? (int) left : 0;
}

// Reads until the end of the stream; false at the deadline or past maxBytes.
bool readAll (int fd, std::string& text, Clock::time_point deadline, std::size_t maxBytes)
{
    char buffer[4096];
    for (;;)
    {
        pollfd ready { fd, POLLIN, 0 };
        const auto polled = poll (&ready, 1, millisecondsUntil (deadline));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;

        const auto got = read (fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0)
        {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        if (text.size() + (std::size_t) got > maxBytes)
            return false;
        text.append (buffer, (std::size_t) got);
    }
}

Ended reapBy (pid_t child, Clock::time_point deadline, int& status)
{
    for (;;)
    {
        const auto ended = reap (child, WNOHANG, status);
        if (ended != Ended::no || Clock::now() >= deadline)
            return ended;
        usleep (5000);
    }
}
} // namespace

// Forks twice: the middle child exits at once and is reaped here, so the
// program ends up a child of init, which reaps it. A failed fork in the middle
// child is reported the way a failed exec is.
bool startDetached (const juce::File& program, const juce::StringArray& args)
{
    const Command command (program, args);
    int report[2];
    if (! makePipe (report))
        return false;

    const auto middle = fork();
    if (middle == 0)
    {
        const auto child = fork();
        if (child == 0)
        {
            setsid();
            execChild (command, -1, report[1]);
        }
        if (child < 0)
        {
            const int error = errno;
            [[maybe_unused]] const auto written = write (report[1], &error, sizeof error);
        }
        _exit (0);
    }

    close (report[1]);
    int status = 0;
    if (middle > 0)
        reap (middle, 0, status);
    const auto failed = reportedFailure (report[0]);
    return middle > 0 && ! failed;
}

std::optional<Output> runCaptured (const juce::File& program, const juce::StringArray& args, int timeoutMs,
                                   std::size_t maxBytes)
{
    const Command command (program, args);
    int output[2], report[2];
    if (! makePipe (output))
        return std::nullopt;
    if (! makePipe (report))
    {
        close (output[0]);
        close (output[1]);
        return std::nullopt;
    }

    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);
    const auto child = fork();
    if (child == 0)
        execChild (command, output[1], report[1]);

    close (output[1]);
    close (report[1]);
    if (child < 0)
    {
        close (output[0]);
        close (report[0]);
        return std::nullopt;
    }

    Output result;
    const auto started = ! reportedFailure (report[0]);
    const auto complete = started && readAll (output[0], result.text, deadline, maxBytes);
    close (output[0]);

    int status = 0;
    const auto ended = complete ? reapBy (child, deadline, status) : Ended::no;
    if (ended == Ended::no)
    {
        kill (child, SIGKILL);
        reap (child, 0, status);
        return std::nullopt;
    }
    if (ended == Ended::unknown)
        return std::nullopt;

    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return result;
}
} // namespace dravik::ui::family::xdg
#endif
