/*
 * Sends synthetic mouse input and window moves to another process's window through the X server.
 * The three public functions share one path: withWindow opens a connection, finds the window by
 * process id and hands both to a lambda, whose result goes back to the caller. Wheel and click
 * pass through pointAt first and send no button unless the pointer ended over the target.
 */
#include "WindowInput.h"
#include "ShownWindowX11.h"

#include <X11/extensions/XTest.h>

#include <functional>

namespace kirne::test
{
namespace
{
// Runs the action on the process's window over a connection of its own.
bool withWindow (pid_t pid, const std::function<bool (Display*, Window)>& action)
{
    Display* display = openTestDisplay();
    if (display == nullptr)
        return false;
    const Window window = shownWindowOf (display, pid);
    const bool done = window != 0 && action (display, window);
    // Button events may still sit in Xlib's buffer here; the sync sends them and waits until the
    // server has handled them.
    XSync (display, False);
    XCloseDisplay (display);
    return done;
}

// Puts the window on top, the pointer at the point in it, and checks the pointer
// is over it: other tests' windows share the display.
bool pointAt (Display* display, Window window, int x, int y)
{
    int event = 0, error = 0, major = 0, minor = 0;
    if (! XTestQueryExtension (display, &event, &error, &major, &minor))
        return false;
    XRaiseWindow (display, window);
    Window child = 0;
    int screenX = 0, screenY = 0;
    const Window root = DefaultRootWindow (display);
    if (! XTranslateCoordinates (display, window, root, x, y, &screenX, &screenY, &child))
        return false;
    // Screen -1 means the one the pointer is on. With the window's origin at (100, 50) on the
    // root, the point (10, 20) becomes (110, 70).
    XTestFakeMotionEvent (display, -1, screenX, screenY, CurrentTime);
    XSync (display, False);

    Window rootReturn = 0, under = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    // The query names the root's direct child under the pointer, so a window inside a manager's
    // frame would not match. The position is compared too, since the server keeps the pointer
    // within the screen.
    return XQueryPointer (display, root, &rootReturn, &under, &rootX, &rootY, &windowX, &windowY, &mask) && under == window
           && rootX == screenX && rootY == screenY;
}

void press (Display* display, unsigned int button)
{
    XTestFakeButtonEvent (display, button, True, CurrentTime);
    XTestFakeButtonEvent (display, button, False, CurrentTime);
}
} // namespace

bool moveWindowOf (pid_t pid, int x, int y)
{
    return withWindow (pid,
                       [x, y] (Display* display, Window window)
                       {
                           XMoveWindow (display, window, x, y);
                           return true;
                       });
}

// Clicks of -3 press button 5 three times; 0 merely moves the pointer and still gives true.
bool turnWheelOver (pid_t pid, int x, int y, int clicks)
{
    return withWindow (pid,
                       [x, y, clicks] (Display* display, Window window)
                       {
                           if (! pointAt (display, window, x, y))
                               return false;
                           // Buttons 4 and 5 are the wheel's notches away from and toward the user.
                           for (int i = 0; i < (clicks < 0 ? -clicks : clicks); ++i)
                               press (display, clicks > 0 ? 4 : 5);
                           return true;
                       });
}

bool clickOn (pid_t pid, int x, int y)
{
    return withWindow (pid,
                       [x, y] (Display* display, Window window)
                       {
                           if (! pointAt (display, window, x, y))
                               return false;
                           press (display, 1);
                           return true;
                       });
}
} // namespace kirne::test
