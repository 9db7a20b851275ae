#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>

namespace kirne::test
{
// The well's ground colour. Below the shading at the well's top it fills the
// well but for thin lines, text and the spectrum.
constexpr unsigned long wellGround = 0x121315;

// The share of the pixels within `tolerance` of 0xRRGGBB in every channel over
// the lower well of an editor whose canvas shows at `scale` from (left, top) of a
// window. Read from the screen, so a child window's pixels count too; 0 when
// nothing could be read. Errors must not end the process: set an X error handler
// that carries on.
inline double wellShareOf (Display* display, unsigned long window, int left, int top, double scale,
                           unsigned long rgb = wellGround, int tolerance = 2)
{
    // Canvas units: the well is 700 x 500 at (12, 48); its top 100 units are shaded.
    const int x = left + (int) std::lround (30 * scale), y = top + (int) std::lround (160 * scale);
    const int width = (int) std::lround (660 * scale), height = (int) std::lround (370 * scale);
    const Window root = DefaultRootWindow (display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (! XTranslateCoordinates (display, window, root, x, y, &rootX, &rootY, &child))
        return 0.0;
    XImage* image = XGetImage (display, root, rootX, rootY, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0.0;
    // Each channel scaled to 8 bits through the visual's masks.
    const auto channel = [] (unsigned long pixel, unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return mask == 0 ? 0l : (long) (((pixel >> shift) & mask) * 255 / mask);
    };
    long matching = 0;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            const unsigned long pixel = XGetPixel (image, px, py);
            const long d[] { channel (pixel, image->red_mask) - (long) ((rgb >> 16) & 0xff),
                             channel (pixel, image->green_mask) - (long) ((rgb >> 8) & 0xff),
                             channel (pixel, image->blue_mask) - (long) (rgb & 0xff) };
            if (std::labs (d[0]) <= tolerance && std::labs (d[1]) <= tolerance && std::labs (d[2]) <= tolerance)
                ++matching;
        }
    XDestroyImage (image);
    return (double) matching / ((double) width * height);
}
} // namespace kirne::test
