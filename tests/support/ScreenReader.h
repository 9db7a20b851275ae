#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace kirne::test
{
// What the screen shows, whoever drew it, read off the root window on a
// connection of its own, as a person looking at the screen sees it.
class ScreenReader
{
public:
    explicit ScreenReader (const std::string& display);
    ~ScreenReader();
    ScreenReader (const ScreenReader&) = delete;
    ScreenReader& operator= (const ScreenReader&) = delete;

    bool isOpen() const { return connection != nullptr; }
    // How many pixels of the rectangle are within `tolerance` of 0xRRGGBB in
    // every channel; -1 when the rectangle cannot be read.
    int countNear (int x, int y, int width, int height, std::uint32_t rgb, int tolerance) const;

    // The pixels of a rectangle, 0xRRGGBB row by row; empty when it cannot be read.
    struct Capture
    {
        int width = 0, height = 0;
        std::vector<std::uint32_t> rgb;
        std::uint32_t at (int x, int y) const { return rgb[(size_t) (y * width + x)]; }
    };
    Capture capture (int x, int y, int width, int height) const;
    // The same, read off the root window on a connection of the caller's.
    static Capture captureOn (_XDisplay* display, int x, int y, int width, int height);

private:
    _XDisplay* connection = nullptr;
};
} // namespace kirne::test
