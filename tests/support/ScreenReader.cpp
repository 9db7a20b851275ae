/*
 * Reads pixels off an X screen: countNear compares a capture channel by channel, and both it and
 * capture go through captureOn, which copies an XImage into a row-by-row vector. A read that fails
 * travels as an empty vector, which countNear turns into -1, so 0 still means that no pixel
 * matched.
 */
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
    const auto shot = capture (x, y, width, height);
    if (shot.rgb.empty())
        return -1;
    // Compared as signed ints, as unsigned subtraction would wrap: 0x10 against 0x12 gives -2,
    // which passes a tolerance of 2.
    const auto near = [&] (std::uint32_t pixel, int shift) {
        return std::abs ((int) ((pixel >> shift) & 0xFF) - (int) ((rgb >> shift) & 0xFF)) <= tolerance;
    };
    int count = 0;
    for (const auto pixel : shot.rgb)
        count += near (pixel, 16) && near (pixel, 8) && near (pixel, 0) ? 1 : 0;
    return count;
}

ScreenReader::Capture ScreenReader::capture (int x, int y, int width, int height) const
{
    return captureOn (connection, x, y, width, height);
}

ScreenReader::Capture ScreenReader::captureOn (_XDisplay* display, int x, int y, int width, int height)
{
    Capture shot;
    if (display == nullptr || width < 1 || height < 1)
        return shot;
    // A rectangle reaching past the root window raises BadMatch, which ends the process under
    // Xlib's default error handler.
    XImage* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) width, (unsigned) height,
                               AllPlanes, ZPixmap);
    if (image == nullptr)
        return shot;
    // The test's servers run at 24 bits, 0xRRGGBB in each pixel.
    shot.width = width;
    shot.height = height;
    shot.rgb.reserve ((size_t) width * (size_t) height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            shot.rgb.push_back ((std::uint32_t) XGetPixel (image, column, row) & 0xFFFFFFu);
    XDestroyImage (image);
    return shot;
}
} // namespace kirne::test
