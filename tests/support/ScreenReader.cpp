#include "ScreenReader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace kirne::test
{
ScreenReader::ScreenReader (const std::string& display) : connection (XOpenDisplay (display.c_str())) {}

ScreenReader::~ScreenReader()
{
    if (connection != nullptr)
        XCloseDisplay (connection);
}

int ScreenReader::countNear (int x, int y, int width, int height, std::uint32_t rgb, int tolerance) const
{
    XImage* image = XGetImage (connection, DefaultRootWindow (connection), x, y, (unsigned) width, (unsigned) height,
                               AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    // The test's servers run at 24 bits, 0xRRGGBB in each pixel.
    const auto near = [&] (unsigned long pixel, int shift) {
        return std::abs ((int) ((pixel >> shift) & 0xFF) - (int) ((rgb >> shift) & 0xFF)) <= tolerance;
    };
    int count = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const auto pixel = XGetPixel (image, column, row);
            count += near (pixel, 16) && near (pixel, 8) && near (pixel, 0) ? 1 : 0;
        }
    XDestroyImage (image);
    return count;
}
} // namespace kirne::test
