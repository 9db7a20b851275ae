#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

namespace kirne::test
{
// A connection to the test display, or null. Errors on it are ignored: windows of
// other processes, this program's included, may go at any moment, and Xlib's own
// handler would end the test on the first request naming one.
Display* openTestDisplay();

// The process's mapped and viewable top-level window on the display, found by the
// process id the framework marks each of its windows with; 0 when there is none.
Window shownWindowOf (Display* display, pid_t pid);
} // namespace kirne::test
