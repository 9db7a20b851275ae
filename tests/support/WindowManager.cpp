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
// Whether the window manager honours a map request now: a fresh probe, mapped
// by this request, shows in the manager's frame. Openbox owns the manager
// selection before it is through starting and drops the requests made until
// then; and a probe mapped before it redirects requests at all shows at once,
// on the root, unmanaged. Neither counts.
bool manages (Display* display)
{
    const Window probe = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
    XMapWindow (display, probe);
    XSync (display, False);
    bool shown = false, framed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (1);
    while (! shown && std::chrono::steady_clock::now() < end)
    {
        XWindowAttributes attributes {};
        shown = XGetWindowAttributes (display, probe, &attributes) && attributes.map_state == IsViewable;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        framed = shown && XQueryTree (display, probe, &root, &parent, &children, &count) && parent != root;
        if (children != nullptr)
            XFree (children);
        if (! shown)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    XDestroyWindow (display, probe);
    XSync (display, False);
    return framed;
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

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (deadlineMs);
    while (why.empty() && ! manages (x))
    {
        if (::waitpid (pid, nullptr, WNOHANG) == pid)
        {
            pid = -1;
            why = "openbox ended before it managed the screen (is it installed?)";
        }
        else if (std::chrono::steady_clock::now() > end)
            why = "openbox did not manage the screen within " + std::to_string (deadlineMs) + " ms";
    }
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
