#pragma once

#include <string>
#include <sys/types.h>

namespace kirne::test
{
// Debian's openbox managing an X server's screen, as a desktop's window manager
// does: it frames top-level windows and moves the input focus on every click.
// Ready once it maps a window the test maps; stopped at the end, and by the
// system should the test die first.
class WindowManager
{
public:
    explicit WindowManager (const std::string& display, int deadlineMs = 30000);
    ~WindowManager();
    WindowManager (const WindowManager&) = delete;
    WindowManager& operator= (const WindowManager&) = delete;

    // Empty once it manages the screen; why not, otherwise.
    const std::string& problem() const { return why; }

private:
    pid_t pid = -1;
    std::string why;
};
} // namespace kirne::test
