#include "XdgProcess.h"

#if JUCE_LINUX || JUCE_BSD
 #include <fcntl.h>
 #include <poll.h>
 #include <signal.h>
 #include <sys/resource.h>
 #include <sys/syscall.h>
 #include <sys/wait.h>
 #include <unistd.h>

 #include <cerrno>
 #include <chrono>
 #include <climits>
 #include <cstdint>
 #include <vector>

namespace dravik::ui::family::xdg
{
namespace detail
{
bool closeRangeMissing = false;
void (*beforeFork)() = nullptr;
} // namespace detail

namespace
{
using Clock = std::chrono::steady_clock;

// A descriptor's number from its name in /proc/self/fd; -1 for anything else.
int descriptorNamed (const char* name)
{
    long fd = 0;
    for (const char* c = name; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9' || fd > INT_MAX / 10)
            return -1;
        fd = fd * 10 + (*c - '0');
    }
    return name[0] != '\0' && fd <= INT_MAX ? (int) fd : -1;
}

// One record of the getdents64 system call, as the kernel lays it out.
struct DirectoryRecord
{
    std::uint64_t inode;
    std::int64_t next;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// Marks every descriptor from 3 up that /proc/self/fd lists; false when the
// folder cannot be read to its end. The raw system call reads it into a buffer
// on the stack, as the child can allocate nothing.
bool markListedOnExec()
{
    const auto folder = ::open ("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;

    alignas (DirectoryRecord) char buffer[4096];
    long got = 0;
    while ((got = syscall (SYS_getdents64, folder, buffer, sizeof buffer)) > 0)
    {
        for (long at = 0; at < got;)
        {
            const auto* record = reinterpret_cast<const DirectoryRecord*> (buffer + at);
            const auto fd = descriptorNamed (record->name);
            if (fd > STDERR_FILENO && fd != folder)
                fcntl (fd, F_SETFD, FD_CLOEXEC);
            at += record->length;
        }
    }
    close (folder);
    return got == 0;
}

// Where the folder cannot be read: every number below the descriptor limit,
// capped, as the limit can be unlimited or huge.
void markBelowLimitOnExec()
{
    constexpr rlim_t cap = 1 << 16;
    rlimit limit {};
    const auto bound = getrlimit (RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur > cap ? cap : limit.rlim_cur;
    for (rlim_t fd = STDERR_FILENO + 1; fd < bound; ++fd)
        fcntl ((int) fd, F_SETFD, FD_CLOEXEC);
}

// Everything below that runs in a child between fork and exec makes only
// async-signal-safe calls; whatever needs memory is made before the fork.
struct Command
{
    Command (const juce::File& program, const juce::StringArray& args) : path (program.getFullPathName())
    {
        for (const auto& arg : args)
            argv.push_back (const_cast<char*> (arg.toRawUTF8()));
        argv.push_back (nullptr);
    }

    juce::String path;
    std::vector<char*> argv;
};

// Descriptors 3 and up are closed by the exec, not before, so the exec
// failure report below still reaches the parent. close_range is called through
// syscall so that the plug-in does not need a C library that has it. Without
// it, the open ones are listed here, in the child: a list made before the fork
// would miss one that another thread opened in the meantime. The pipes made
// for this child are close-on-exec already.
void closeAllOnExec()
{
 #if defined(SYS_close_range) && defined(CLOSE_RANGE_CLOEXEC)
    if (! detail::closeRangeMissing && syscall (SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
 #endif
    if (! markListedOnExec())
        markBelowLimitOnExec();
}

// Sends errno down report, whose write end the exec would otherwise have
// closed, and ends the child.
[[noreturn]] void fail (int report)
{
    const int error = errno;
    [[maybe_unused]] const auto written = write (report, &error, sizeof error);
    _exit (127);
}

// A close-on-exec copy of fd above the standard streams. A host that closed
// its standard streams has our pipes and /dev/null opened there, where a dup2
// below would either close one or, onto itself, leave it close-on-exec.
int aboveStandardStreams (int fd)
{
    return fd < 0 || fd > STDERR_FILENO ? fd : fcntl (fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

// In the child: standard input and error on /dev/null, standard output on
// output (or /dev/null), then the program. Any failure goes down report.
[[noreturn]] void execChild (const Command& command, int output, int report)
{
    const auto reportTo = aboveStandardStreams (report);
    if (reportTo < 0)
        fail (report);

    const auto devNull = aboveStandardStreams (::open ("/dev/null", O_RDWR | O_CLOEXEC));
    const auto out = output >= 0 ? aboveStandardStreams (output) : devNull;
    if (devNull < 0 || out < 0 || dup2 (devNull, STDIN_FILENO) < 0 || dup2 (out, STDOUT_FILENO) < 0
        || dup2 (devNull, STDERR_FILENO) < 0)
        fail (reportTo);

    closeAllOnExec();
    execv (command.path.toRawUTF8(), command.argv.data());
    fail (reportTo);
}

bool makePipe (int ends[2])
{
    return pipe2 (ends, O_CLOEXEC) == 0;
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

// Whether fd has something to read, or its end, before the deadline.
bool readableBy (int fd, Clock::time_point deadline)
{
    for (;;)
    {
        pollfd ready { fd, POLLIN, 0 };
        const auto polled = poll (&ready, 1, millisecondsUntil (deadline));
        if (polled > 0)
            return true;
        if (polled == 0 || errno != EINTR)
            return false;
    }
}

enum class Report
{
    started,
    failed,
    late,
};

// What the child reported by the deadline: the pipe ends without a word when
// the exec succeeded. A process that another thread of the host forked
// meanwhile holds the write end too, and the end then comes only when that
// process execs or exits, so the wait is bounded.
Report awaitReport (int report, Clock::time_point deadline)
{
    auto outcome = Report::late;
    while (outcome == Report::late && readableBy (report, deadline))
    {
        int error = 0;
        const auto got = read (report, &error, sizeof error);
        if (got >= 0 || (errno != EINTR && errno != EAGAIN))
            outcome = got > 0 ? Report::failed : Report::started;
    }
    close (report);
    return outcome;
}

// Reads until the end of the stream; false at the deadline or past maxBytes.
bool readAll (int fd, std::string& text, Clock::time_point deadline, std::size_t maxBytes)
{
    char buffer[4096];
    while (readableBy (fd, deadline))
    {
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
    return false;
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

// Reaps the child by the deadline, or kills it then and reaps it.
Ended endBy (pid_t child, Clock::time_point deadline, int& status)
{
    const auto ended = reapBy (child, deadline, status);
    if (ended == Ended::no)
    {
        kill (child, SIGKILL);
        reap (child, 0, status);
    }
    return ended;
}
} // namespace

// Forks twice: the middle child exits at once and is reaped here, so the
// program ends up a child of init, which reaps it. A failed fork in the middle
// child is reported the way a failed exec is.
bool startDetached (const juce::File& program, const juce::StringArray& args, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);
    const Command command (program, args);
    int report[2];
    if (! makePipe (report))
        return false;

    if (detail::beforeFork != nullptr)
        detail::beforeFork();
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
            fail (report[1]);
        _exit (0);
    }

    close (report[1]);
    if (middle < 0)
    {
        close (report[0]);
        return false;
    }

    int status = 0;
    const auto middleEnded = endBy (middle, deadline, status) != Ended::no;
    return awaitReport (report[0], deadline) != Report::failed && middleEnded;
}

std::optional<Output> runCaptured (const juce::File& program, const juce::StringArray& args, int timeoutMs,
                                   std::size_t maxBytes)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);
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

    if (detail::beforeFork != nullptr)
        detail::beforeFork();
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
    const auto started = awaitReport (report[0], deadline) == Report::started;
    const auto complete = started && readAll (output[0], result.text, deadline, maxBytes);
    close (output[0]);

    // Without a whole answer there is nothing to wait for.
    int status = 0;
    const auto ended = endBy (child, complete ? deadline : Clock::now(), status);
    if (! complete || ended == Ended::no)
        return std::nullopt;

    if (ended == Ended::yes)
        result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return result;
}
} // namespace dravik::ui::family::xdg
#endif
