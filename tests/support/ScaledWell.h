#pragma once

#include "ScreenReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kirne::test
{
// Pictures of an editor's window whose 1000 x 560 canvas fills it from the top
// left at `scale` window pixels per canvas unit, as the screen shows them.
namespace scaledwell
{
// The display's well in canvas units.
constexpr int wellX = 12, wellY = 48, wellW = 700, wellH = 500;

// The share of pure black pixels in a rectangle of canvas units. The well's
// ground is never pure black; a context that draws only part of it leaves the rest so.
inline double blackShare (const ScreenReader::Capture& shot, double scale, int x, int y, int w, int h)
{
    const int left = (int) std::ceil (x * scale), top = (int) std::ceil (y * scale);
    const int right = std::min (shot.width, (int) std::floor ((x + w) * scale));
    const int bottom = std::min (shot.height, (int) std::floor ((y + h) * scale));
    if (right <= left || bottom <= top)
        return 1.0;
    long black = 0;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px)
            black += shot.at (px, py) == 0 ? 1 : 0;
    return (double) black / ((double) (right - left) * (bottom - top));
}

// The share of a rectangle of canvas units within 2 levels of 0xRRGGBB.
inline double shareOf (const ScreenReader::Capture& shot, double scale, int x, int y, int w, int h, std::uint32_t rgb)
{
    const int left = (int) std::lround (x * scale), top = (int) std::lround (y * scale);
    const int right = std::min (shot.width, (int) std::lround ((x + w) * scale));
    const int bottom = std::min (shot.height, (int) std::lround ((y + h) * scale));
    const auto near = [rgb] (std::uint32_t p, int shift) {
        return std::abs ((int) ((p >> shift) & 0xFF) - (int) ((rgb >> shift) & 0xFF)) <= 2;
    };
    long matching = 0, all = 0;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px, ++all)
        {
            const auto p = shot.at (px, py);
            matching += near (p, 16) && near (p, 8) && near (p, 0) ? 1 : 0;
        }
    return all > 0 ? (double) matching / (double) all : 0.0;
}

// What is wrong with the well in a picture; empty when the canvas is laid out
// at the picture's scale (the canvas's ground in the gap between the well and
// the rail) and all of the well is drawn: its ground showing in its lower part,
// where the intro's veil would cover it, no more than a trace of pure black over
// the well, and none in its far quarter.
inline std::string wellNotDrawn (const ScreenReader::Capture& shot, double scale)
{
    if (shot.rgb.empty())
        return "the screen could not be read";
    if (const double gap = shareOf (shot, scale, 714, 60, 8, 480, 0x16171A); gap < 0.95)
        return "the canvas is not laid out at the window's scale: the gap beside the well is "
               + std::to_string ((int) std::lround (gap * 100)) + " % the canvas's ground";
    if (const double ground = shareOf (shot, scale, 30, 160, 660, 370, 0x121315); ground < 0.3)
        return "the well's ground shows on " + std::to_string ((int) std::lround (ground * 100))
               + " % of its lower part";
    const double far = blackShare (shot, scale, wellX + wellW / 2, wellY + wellH / 2, wellW / 2, wellH / 2);
    const double whole = blackShare (shot, scale, wellX, wellY, wellW, wellH);
    if (far > 0.001 || whole > 0.005)
        return std::to_string ((int) std::lround (far * 100)) + " % of the well's lower right and "
               + std::to_string ((int) std::lround (whole * 100)) + " % of the whole well are pure black";
    return "";
}

// The mean colour of a square of canvas units, per channel.
struct Mean
{
    double r = 0, g = 0, b = 0;
};

inline Mean meanOf (const ScreenReader::Capture& shot, double scale, int x, int y, int side)
{
    const int left = (int) std::lround (x * scale), top = (int) std::lround (y * scale);
    const int right = std::min (shot.width, (int) std::lround ((x + side) * scale));
    const int bottom = std::min (shot.height, (int) std::lround ((y + side) * scale));
    Mean m;
    long n = 0;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px, ++n)
        {
            const auto p = shot.at (px, py);
            m.r += (p >> 16) & 0xFF;
            m.g += (p >> 8) & 0xFF;
            m.b += p & 0xFF;
        }
    if (n > 0)
        m = { m.r / n, m.g / n, m.b / n };
    return m;
}

// Squares of the well, `side` canvas units each, whose mean colour in the
// picture at `scale` differs from the one in the picture at 1 by more than
// `tolerance` levels in a channel.
inline int squaresUnlike (const ScreenReader::Capture& shot, double scale, const ScreenReader::Capture& base, int side,
                          double tolerance)
{
    int unlike = 0;
    for (int y = wellY; y + side <= wellY + wellH; y += side)
        for (int x = wellX; x + side <= wellX + wellW; x += side)
        {
            const auto a = meanOf (shot, scale, x, y, side), b = meanOf (base, 1.0, x, y, side);
            if (std::max ({ std::abs (a.r - b.r), std::abs (a.g - b.g), std::abs (a.b - b.b) }) > tolerance)
                ++unlike;
        }
    return unlike;
}
} // namespace scaledwell
} // namespace kirne::test
