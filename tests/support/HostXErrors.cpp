/*
 * Swaps Xlib's process-wide error handler for one that simply returns.
 */
#include "HostXErrors.h"

#include <X11/Xlib.h>

namespace kirne::test
{
void carryOnAfterXErrors()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
} // namespace kirne::test
