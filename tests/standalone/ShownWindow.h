#pragma once

#include <optional>
#include <sys/types.h>

namespace kirne::test
{
struct WindowPlace
{
    int x = 0, y = 0, width = 0, height = 0;
};

// The place and size of a top-level window of the process on the test display,
// once it is mapped and viewable; kept apart from the tests, as Xlib's macros
// clash with GoogleTest's names.
std::optional<WindowPlace> shownWindowOf (pid_t pid);

// Whether that window, raised, has the colour (0xRRGGBB) at the point relative
// to its top left. A new window's pixels are undefined until the program first
// paints it.
bool showsColourAt (pid_t pid, int x, int y, unsigned long rgb);

// The share of the well's ground colour in the lower well of the editor whose
// canvas shows at `scale` from (left, top) of that window; 0 when there is none.
double wellShareOf (pid_t pid, int left, int top, double scale);
} // namespace kirne::test
