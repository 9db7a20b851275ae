#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace kirne::test
{
void internWindowManagerAtoms(Display* display)
{
    const char* names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                            "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                            "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR" };
    for (const char* name : names)
        XInternAtom(display, name, False);
    XSync(display, False);
}
} // namespace kirne::test

namespace
{
// The atoms on the test display, interned before JUCE starts, on a connection
// kept open so the server does not reset, give the tests the atoms any desktop
// would have.
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        if (std::getenv("DISPLAY") == nullptr)
            return;
        display = XOpenDisplay(nullptr);
        if (display != nullptr)
            kirne::test::internWindowManagerAtoms(display);
    }

    Display* display = nullptr;
};

const WindowManagerAtoms atoms;
} // namespace
