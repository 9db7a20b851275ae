/*
 * Owns one black X window and its connection; with no display, the methods do nothing and the
 * handle stays null.
 */
#include "ForeignWindow.h"

#include <X11/Xlib.h>

namespace kirne::test
{
ForeignWindow::ForeignWindow(int width, int height) : display(XOpenDisplay(nullptr))
{
    if (display == nullptr)
        return;
    const int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, (unsigned) width, (unsigned) height, 0,
                                 BlackPixel(display, screen), BlackPixel(display, screen));
    // The XSync in here also completes the creation request above.
    setMapped(true);
}

ForeignWindow::~ForeignWindow()
{
    if (display == nullptr)
        return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

void* ForeignWindow::handle() const { return reinterpret_cast<void*>(window); }

void ForeignWindow::setMapped(bool mapped)
{
    if (display == nullptr)
        return;
    if (mapped)
        XMapWindow(display, window);
    else
        XUnmapWindow(display, window);
    // Waits for the server, where XFlush would only send the request.
    XSync(display, False);
}
} // namespace kirne::test
