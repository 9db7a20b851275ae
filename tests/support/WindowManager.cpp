#include "WindowManager.h"
#include "QuietProgram.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kirne::test
{
namespace
{
// Whether a window mapped now is managed: mapped by the window manager in its
// frame. Openbox owns the manager selection before it is through starting, and
// drops the requests made until then, so the probe asks again each time.
bool manages (Display* display, Window probe)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, probe, &attributes) && attributes.map_state == IsViewable)
        return true;
    XMapWindow (display, probe);
    XSync (display, False);
    return false;
}
} // namespace

WindowManager::WindowManager (const std::string& display, int deadlineMs)
{
    auto* x = XOpenDisplay (display.c_str());
    if (x == nullptr)
    {
        why = "no connection to " + display;
        return;
    }
    // Made before the fork: the child of a threaded process may only call what is safe in a signal handler.
    std::vector<std::string> environment { "DISPLAY=" + display };
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp (*variable, "DISPLAY=", 8) != 0)
            environment.emplace_back (*variable);
    std::vector<char*> envp;
    for (auto& variable : environment)
        envp.push_back (variable.data());
    envp.push_back (nullptr);
    char name[] = "openbox", noSession[] = "--sm-disable";
    char* argv[] { name, noSession, nullptr };

    pid = startQuietProgram (argv, envp.data());
    if (pid < 0)
        why = "no child";

    const Window probe = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 0, 1, 1, 0, 0, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (deadlineMs);
    while (why.empty() && ! manages (x, probe))
    {
        if (::waitpid (pid, nullptr, WNOHANG) == pid)
        {
            pid = -1;
            why = "openbox ended before it managed the screen (is it installed?)";
        }
        else if (std::chrono::steady_clock::now() > end)
            why = "openbox did not manage the screen within " + std::to_string (deadlineMs) + " ms";
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    XDestroyWindow (x, probe);
    XCloseDisplay (x);
}

WindowManager::~WindowManager()
{
    if (pid <= 0)
        return;
    ::kill (pid, SIGTERM);
    ::waitpid (pid, nullptr, 0);
}
} // namespace kirne::test
