/*
 * Converts logical sizes to device pixels by scaling, rounding and flipping the row origin.
 */
#include "SceneViewport.h"

#include <cmath>
#include <limits>

namespace reso::scene
{
namespace
{
// Round half to even (the default rounding mode), false for what no viewport holds.
bool pixels(double v, int& out)
{
    const double r = std::nearbyint(v);
    // The negated test also catches NaN, and half the int range leaves headroom for the
    // subtraction in wellViewport.
    if (! (std::fabs(r) <= (double) std::numeric_limits<int>::max() / 2))
        return false;
    out = (int) r;
    return true;
}
} // namespace

double contextScale(int viewportWidth, float componentWidth, double fallback)
{
    return viewportWidth > 0 && componentWidth > 0.0f ? viewportWidth / (double) componentWidth : fallback;
}

bool wellViewport(float x, float y, float w, float h, double s, int vh, WellViewport& out)
{
    // out is written only once everything fits.
    WellViewport v;
    int top = 0;
    if (! pixels(w * s, v.w) || ! pixels(h * s, v.h) || ! pixels(x * s, v.x) || ! pixels(y * s, top))
        return false;
    if (v.w < 1 || v.h < 1)
        return false;
    // With vh 1000, h 500 and top 48, the bottom edge is at 452.
    v.y = vh - v.h - top;
    out = v;
    return true;
}

float meshPixelScale(float w, float h, float scale)
{
    return w > 0.0f && h > 0.0f ? w * scale / 700.0f : 1.0f;
}
} // namespace reso::scene
