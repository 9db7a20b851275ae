/*
 * Computes intro animation values from a time t alone, with no state kept between calls. at fills
 * a Frame by running track over fixed time windows; track turns t into a 0 to 1 share of its
 * window and eases it.
 */
#include "IntroTimeline.h"

#include <algorithm>

namespace dravik::ui::intro
{
namespace
{
// Finds the curve parameter whose x is u by bisection and returns its y.
float bezier (float u, double x1, double x2)
{
    // Bisection works because x rises with s as long as x1 and x2 lie in 0 to 1.
    double lo = 0.0, hi = 1.0, s = 0.5;

    for (int i = 0; i < 48; ++i)
    {
        s = 0.5 * (lo + hi);
        const auto x = 3.0 * (1.0 - s) * (1.0 - s) * s * x1 + 3.0 * (1.0 - s) * s * s * x2 + s * s * s;

        if ((double) u > x)
            lo = s;
        else
            hi = s;
    }

    return (float) (3.0 * (1.0 - s) * s * s + s * s * s);
}

float eased (float u, float (*ease) (float))
{
    if (u <= 0.0f)
        return 0.0f;

    if (u >= 1.0f)
        return 1.0f;

    return ease (u);
}

float track (double t, double a, double b, float (*ease) (float))
{
    if (t <= a)
        return 0.0f;

    if (t >= b)
        return 1.0f;

    return eased ((float) ((t - a) / (b - a)), ease);
}
} // namespace

float easeOut (float u)
{
    return bezier (u, 0.0, 0.58);
}

float easeInOut (float u)
{
    return bezier (u, 0.42, 0.58);
}

float heroScale (double t)
{
    // The scale overshoots: 0.7 grows to 1.03 at t = 0.55, then settles to 1 by 0.75; both
    // branches give 1.03 where they meet.
    if (t < 0.55)
        return 0.7f + (1.03f - 0.7f) * track (t, 0.1, 0.55, easeOut);

    return 1.03f + (1.0f - 1.03f) * track (t, 0.55, 0.75, easeInOut);
}

Frame at (double t, int panelCount, int staggerCount)
{
    Frame f;
    f.progress = t;
    f.ellipseReveal = 0.3f + 0.7f * track (t, 0.0, 0.12, easeOut);
    f.early = track (t, 0.1, 0.7, easeInOut);
    f.middle = track (t, 0.2, 0.6, easeInOut);
    f.heroAlpha = track (t, 0.1, 0.4, easeInOut);
    f.heroScale = heroScale (t);
    f.heroFade = track (t, 0.5, 0.9, easeInOut);
    f.late = track (t, 0.6, 0.95, easeInOut);
    // Counts are held to the array sizes; entries past them keep their finished value of 1.
    f.panelCount = std::clamp (panelCount, 0, (int) f.panels.size());
    f.staggerCount = std::clamp (staggerCount, 0, (int) f.stagger.size());

    for (int i = 0; i < f.panelCount; ++i)
    {
        // Four panels start at 0.15, 0.20, 0.25 and 0.30; a lone panel skips what would be a
        // division by zero.
        const auto start = panelCount == 1 ? 0.15 : 0.15 + i * 0.15 / (f.panelCount - 1);
        f.panels[(size_t) i] = 0.35f + 0.65f * track (t, start, start + 0.75, easeInOut);
    }

    for (int i = 0; i < f.staggerCount; ++i)
    {
        const auto start = 1.0 + 0.025 * i;
        f.stagger[(size_t) i] = track (t, start, start + 0.12, easeOut);
    }

    return f;
}
} // namespace dravik::ui::intro
