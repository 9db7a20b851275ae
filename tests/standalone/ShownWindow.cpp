#include "ShownWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kirne::test
{
std::optional<WindowPlace> shownWindowOf (pid_t pid)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return std::nullopt;
    std::optional<WindowPlace> found;
    // The framework marks each of its windows with the owning process.
    const Atom pidAtom = XInternAtom (display, "_NET_WM_PID", True);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (pidAtom != None && XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && ! found.has_value(); ++i)
        {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty (display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                    &data)
                    == Success
                && data != nullptr)
            {
                XWindowAttributes attributes {};
                if (items == 1 && format == 32 && (pid_t) *reinterpret_cast<unsigned long*> (data) == pid
                    && XGetWindowAttributes (display, children[i], &attributes) && attributes.map_state == IsViewable)
                    found = WindowPlace { attributes.x, attributes.y };
                XFree (data);
            }
        }
        if (children != nullptr)
            XFree (children);
    }
    XCloseDisplay (display);
    return found;
}
} // namespace kirne::test
