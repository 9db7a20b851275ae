#pragma once

#include <optional>
#include <sys/types.h>

namespace kirne::test
{
struct WindowPlace
{
    int x = 0, y = 0;
};

// The place of a top-level window of the process on the test display, once it is
// mapped and viewable; kept apart from the tests, as Xlib's macros clash with
// GoogleTest's names.
std::optional<WindowPlace> shownWindowOf (pid_t pid);
} // namespace kirne::test
