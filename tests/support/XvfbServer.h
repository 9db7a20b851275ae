#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

namespace kirne::test
{
// An X server of the test's own (Xvfb, 2560 x 1600 at 24 bits: room for an
// editor at 1.5 times its size) on a display number it picks itself, started with
// the given further arguments, such as { "-extension", "GLX" } for a display
// without OpenGL; stopped at the end, and by the system should the test die first.
// It has the atoms a window manager would make, as the test display has.
class XvfbServer
{
public:
    explicit XvfbServer (const std::vector<std::string>& extraArgs, int deadlineMs = 30000);
    ~XvfbServer();
    XvfbServer (const XvfbServer&) = delete;
    XvfbServer& operator= (const XvfbServer&) = delete;

    // ":N" once the server takes connections; empty when it did not start in time.
    const std::string& display() const { return name; }
    // Why it did not start.
    const std::string& problem() const { return why; }

private:
    pid_t pid = -1;
    // Kept open: the server resets, and forgets the atoms, when its last client goes.
    _XDisplay* connection = nullptr;
    std::string name;
    std::string why;
};
} // namespace kirne::test
