/*
 * Starts an Xvfb process, learns its display number through a pipe, then opens a connection that
 * lasts as long as the object. A failed step leaves its reason in why and ends the constructor
 * early; name is set last, so it stays empty unless the server was reached.
 */
#include "XvfbServer.h"
#include "QuietProgram.h"
#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kirne::test
{
XvfbServer::XvfbServer (const std::vector<std::string>& extraArgs, int deadlineMs)
{
    int fds[2];
    if (::pipe2 (fds, O_CLOEXEC) != 0)
    {
        why = "no pipe";
        return;
    }
    // The server writes its display number to this descriptor once it takes
    // connections, so the number is free and nothing needs to poll the server.
    std::vector<std::string> args { "Xvfb", "-displayfd", "3", "-screen", "0", "2560x1600x24", "-nolisten", "tcp" };
    args.insert (args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    // The parent's copy of the write end is closed right after the start: while it stayed open,
    // read could not report end of file when the server dies.
    pid = startQuietProgram (argv.data(), nullptr, fds[1]);
    ::close (fds[1]);
    if (pid < 0)
    {
        ::close (fds[0]);
        why = "no child";
        return;
    }

    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (deadlineMs);
    // The number may arrive in pieces: "9" and then "9\n" give ":99".
    while (text.find ('\n') == std::string::npos)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
        struct pollfd p { fds[0], POLLIN, 0 };
        if (left <= 0 || ::poll (&p, 1, (int) left) == 0)
        {
            why = "Xvfb gave no display number within " + std::to_string (deadlineMs) + " ms";
            break;
        }
        char buffer[32];
        const auto n = ::read (fds[0], buffer, sizeof (buffer));
        if (n > 0)
            text.append (buffer, (size_t) n);
        else if (n == 0 || errno != EINTR)
        {
            why = "Xvfb ended before it took connections (is it installed?)";
            break;
        }
    }
    ::close (fds[0]);
    if (! why.empty())
        return;
    const auto number = ":" + text.substr (0, text.find ('\n'));
    connection = XOpenDisplay (number.c_str());
    if (connection == nullptr)
    {
        why = "no connection to Xvfb on " + number;
        return;
    }
    internWindowManagerAtoms (connection);
    name = number;
}

XvfbServer::~XvfbServer()
{
    // Closed while the server still runs, since losing the server first would run Xlib's fatal I/O
    // error handler, which exits the process.
    if (connection != nullptr)
        XCloseDisplay (connection);
    // A pid of -1 passed to kill would signal every process this user may signal.
    if (pid <= 0)
        return;
    ::kill (pid, SIGTERM);
    ::waitpid (pid, nullptr, 0);
}
} // namespace kirne::test
