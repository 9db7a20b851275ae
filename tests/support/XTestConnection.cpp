/*
 * Opens an X connection and hands it over only if the server has XTest; the caller then owns it
 * and closes it.
 */
#include "XTestConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kirne::test
{
_XDisplay* openXTestConnection (const std::string& display)
{
    auto* x = XOpenDisplay (display.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    if (x != nullptr && ! XTestQueryExtension (x, &event, &error, &major, &minor))
    {
        XCloseDisplay (x);
        x = nullptr;
    }
    return x;
}
} // namespace kirne::test
