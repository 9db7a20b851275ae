#pragma once

#include <sys/types.h>

namespace kirne::test
{
// Input to a process's shown top-level window on the test display, as a user or
// a window manager gives it; kept apart from the tests, as Xlib's macros clash
// with GoogleTest's names. Each is false when the window is not there or the
// pointer would not land on it; points are relative to the window's top left.

// Moves the window, as a window manager does for a user dragging its frame.
bool moveWindowOf (pid_t pid, int x, int y);

// Turns the mouse wheel by `clicks` notches at the point: positive away from the
// user, negative toward.
bool turnWheelOver (pid_t pid, int x, int y, int clicks);

// Clicks the left button at the point.
bool clickOn (pid_t pid, int x, int y);
} // namespace kirne::test
