#include "HostWindow.h"
#include "WellPixels.h"
#include "WindowSizing.h"

#include <X11/Xlib.h>

namespace kirne::test
{
namespace
{
// Xlib's own handler ends the process on any error. Hosts set their own (GTK's
// does), and a plug-in's UI on a bare X server without a window manager asks for
// atoms nobody has made; the host carries on, so this one does too.
int carryOn (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

HostWindow::HostWindow()
{
    XSetErrorHandler (carryOn);
    auto* x = XOpenDisplay (nullptr);
    if (x == nullptr)
        return;
    display = x;
    window = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 0, 1200, 800, 0, 0, 0);
    XMapWindow (x, window);
    XSync (x, False);
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;
    auto* x = static_cast<Display*> (display);
    XDestroyWindow (x, window);
    XCloseDisplay (x);
}

void* HostWindow::parentHandle() const
{
    return reinterpret_cast<void*> (window);
}

int HostWindow::widthOf (void* widget) const
{
    XWindowAttributes attributes {};
    if (display == nullptr || ! XGetWindowAttributes (static_cast<Display*> (display), reinterpret_cast<Window> (widget), &attributes))
        return 0;
    return attributes.width;
}

double HostWindow::wellShareOf (void* widget) const
{
    const int width = widthOf (widget);
    if (width == 0)
        return 0.0;
    return kirne::test::wellShareOf (static_cast<Display*> (display), reinterpret_cast<Window> (widget), 0, 0,
                                     width / (double) reso::sizing::canvasWidth);
}
} // namespace kirne::test
