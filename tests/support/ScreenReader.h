#pragma once

#include <cstdint>
#include <string>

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

private:
    _XDisplay* connection = nullptr;
};
} // namespace kirne::test
