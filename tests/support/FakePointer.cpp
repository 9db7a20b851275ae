/*
 * Turns pointer calls into XTest requests on one owned connection; moving, pressing and releasing
 * need isOpen() to be true first.
 */
#include "FakePointer.h"
#include "XTestConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kirne::test
{
FakePointer::FakePointer (const std::string& display) : connection (openXTestConnection (display)) {}

FakePointer::~FakePointer()
{
    if (connection != nullptr)
        XCloseDisplay (connection);
}

void FakePointer::moveTo (int x, int y)
{
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent (connection, -1, x, y, CurrentTime);
    XFlush (connection);
}

void FakePointer::press (unsigned long afterMs)
{
    XTestFakeButtonEvent (connection, 1, True, afterMs);
    XFlush (connection);
}

void FakePointer::release()
{
    // CurrentTime is 0, so no delay.
    XTestFakeButtonEvent (connection, 1, False, CurrentTime);
    XFlush (connection);
}
} // namespace kirne::test
