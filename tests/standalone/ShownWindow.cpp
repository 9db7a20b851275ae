/*
 * Finds another process's window through X11 and reports its place or what it shows. Each public
 * function opens its own connection, looks the window up afresh by process id, asks its question
 * and closes the connection, so no window handle outlives a call. A missing display or window
 * gives an empty place, false or 0.0, which lets callers poll until the window appears.
 */
#include "ShownWindow.h"
#include "ShownWindowX11.h"
#include "WellPixels.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace kirne::test
{
Display* openTestDisplay()
{
    // Xlib keeps one error handler for the whole process, so this one also serves other
    // connections and stays set after this display closes.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    return XOpenDisplay (nullptr);
}

Window shownWindowOf (Display* display, pid_t pid)
{
    // With True the atom is looked up but not created: None means no client has named it yet, so
    // no window can carry it.
    const Atom pidAtom = XInternAtom (display, "_NET_WM_PID", True);
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned int count = 0;
    if (pidAtom == None || ! XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
                == Success
            && data != nullptr)
        {
            XWindowAttributes attributes {};
            // Xlib hands back 32-bit property items as an array of longs, eight bytes each on
            // 64-bit Linux, hence the cast to unsigned long.
            if (items == 1 && format == 32 && (pid_t) *reinterpret_cast<unsigned long*> (data) == pid
                && XGetWindowAttributes (display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
            XFree (data);
        }
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

std::optional<WindowPlace> shownWindowOf (pid_t pid)
{
    Display* display = openTestDisplay();
    if (display == nullptr)
        return std::nullopt;
    std::optional<WindowPlace> found;
    XWindowAttributes attributes {};
    if (const Window window = shownWindowOf (display, pid); window != 0 && XGetWindowAttributes (display, window, &attributes))
        found = WindowPlace { attributes.x, attributes.y, attributes.width, attributes.height };
    XCloseDisplay (display);
    return found;
}

bool showsColourAt (pid_t pid, int x, int y, unsigned long rgb)
{
    Display* display = openTestDisplay();
    if (display == nullptr)
        return false;
    bool shows = false;
    if (const Window window = shownWindowOf (display, pid); window != 0)
    {
        // A part another window covers holds that window's pixels.
        XRaiseWindow (display, window);
        // The image request follows the raise on the same connection, so the server handles them
        // in that order.
        if (XImage* image = XGetImage (display, window, x, y, 1, 1, AllPlanes, ZPixmap))
        {
            // Each channel scaled to 8 bits through the visual's masks.
            const auto channel = [&image] (unsigned long mask)
            {
                // For example, mask 0xf800 gives shift 11 and mask 31, so a field of 16 becomes 16
                // * 255 / 31 = 131.
                int shift = 0;
                while (mask != 0 && (mask & 1) == 0)
                {
                    mask >>= 1;
                    ++shift;
                }
                return mask == 0 ? 0ul : ((XGetPixel (image, 0, 0) >> shift) & mask) * 255 / mask;
            };
            shows = ((channel (image->red_mask) << 16) | (channel (image->green_mask) << 8) | channel (image->blue_mask)) == rgb;
            XDestroyImage (image);
        }
    }
    XCloseDisplay (display);
    return shows;
}
double wellShareOf (pid_t pid, int left, int top, double scale)
{
    Display* display = openTestDisplay();
    if (display == nullptr)
        return 0.0;
    double share = 0.0;
    if (const Window window = shownWindowOf (display, pid); window != 0)
    {
        XRaiseWindow (display, window);
        share = wellShareOf (display, window, left, top, scale);
    }
    XCloseDisplay (display);
    return share;
}
} // namespace kirne::test
