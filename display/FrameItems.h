#pragma once

#include "UfukFrame.h"
#include "VisibleRuns.h"

#include <cstdint>

namespace reso::ufuk
{
// How a polyline item is drawn.
struct LineStyle
{
    std::uint32_t colour = 0x000000;
    double width = 1.0;
    double alpha = 1.0;
    bool closed = false;
    std::uint32_t fill = NO_COLOUR;
    bool dashed = false;
    double dashOn = 0.0;
    double dashOff = 0.0;
};

// Channel-wise A + (B - A)·t, rounded to even and limited to 0 … 255.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);

// Half away from zero, to 0.01 and to 0.001.
float round2(double v);
float round3(double v);

// Appends items to a layer, reusing the items already there. Each emits
// nothing when its alpha or point count says so.
void emitPolyline(Frame& f, int layer, const RunPoint* pts, int n, const LineStyle& style, double tolerance);
void emitRect(Frame& f, int layer, double x, double y, double w, double h, std::uint32_t fill,
              std::uint32_t outline, double alpha);
void emitText(Frame& f, int layer, double x, double y, const char* text, std::uint32_t colour, double size,
              double alpha);
} // namespace reso::ufuk
