#include "HostWindow.h"
#include "HostXErrors.h"
#include "ScreenReader.h"
#include "WellPixels.h"
#include "WindowSizing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <utility>

namespace kirne::test
{
HostWindow::HostWindow()
{
    // A plug-in's UI on a bare X server without a window manager asks for atoms
    // nobody has made; the host carries on.
    carryOnAfterXErrors();
    auto* x = XOpenDisplay (nullptr);
    if (x == nullptr)
        return;
    display = x;
    window = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 0, 1200, 800, 0, 0, 0);
    // Takes the input focus as a toolkit's window does, so a window manager gives it on a click.
    XWMHints hints {};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints (x, window, &hints);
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

void HostWindow::resize (int width, int height)
{
    auto* x = static_cast<Display*> (display);
    XResizeWindow (x, window, (unsigned) width, (unsigned) height);
    XSync (x, False);
}

HostWindow::Place HostWindow::placeOf (void* widget) const
{
    auto* x = static_cast<Display*> (display);
    const auto target = reinterpret_cast<Window> (widget);
    XWindowAttributes attributes {};
    Window child = 0;
    Place place;
    if (x == nullptr || ! XGetWindowAttributes (x, target, &attributes) || attributes.map_state != IsViewable
        || ! XTranslateCoordinates (x, target, DefaultRootWindow (x), 0, 0, &place.x, &place.y, &child))
        return {};
    place.width = attributes.width;
    place.height = attributes.height;
    return place;
}

HostWindow::Capture HostWindow::capture (void* widget) const
{
    Capture shot;
    const auto place = placeOf (widget);
    if (place.width == 0)
        return shot;
    // Read off the root window: what the screen shows there, whoever drew it.
    auto pixels = ScreenReader::captureOn (static_cast<Display*> (display), place.x, place.y, place.width, place.height);
    if (pixels.rgb.empty())
        return shot;
    static_cast<Place&> (shot) = place;
    shot.rgb = std::move (pixels.rgb);
    return shot;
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
