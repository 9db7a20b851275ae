#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <optional>

namespace dravik::ui
{
// Whether two colours differ by at most `tolerance` in every channel.
inline bool closeTo (juce::Colour a, juce::Colour b, int tolerance = 1)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// Where a colour lies between two others (0 at `from`, 1 at `to`), or nothing
// when it is not a blend of them within the tolerance.
inline std::optional<float> blendPosition (juce::Colour c, juce::Colour from, juce::Colour to, int tolerance = 3)
{
    const int d[] { to.getRed() - from.getRed(), to.getGreen() - from.getGreen(), to.getBlue() - from.getBlue() };
    const int v[] { c.getRed() - from.getRed(), c.getGreen() - from.getGreen(), c.getBlue() - from.getBlue() };
    auto widest = 0;

    for (int i = 1; i < 3; ++i)
        if (std::abs (d[i]) > std::abs (d[widest]))
            widest = i;

    const auto t = d[widest] == 0 ? 0.0f : (float) v[widest] / (float) d[widest];

    for (int i = 0; i < 3; ++i)
        if (std::abs ((float) v[i] - t * (float) d[i]) > (float) tolerance)
            return std::nullopt;

    if (t < -0.02f || t > 1.02f)
        return std::nullopt;

    return t;
}

// The largest channel difference between two images over an area.
inline int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    auto largest = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()));
            largest = juce::jmax (largest, std::abs (p.getAlpha() - q.getAlpha()));
        }

    return largest;
}
} // namespace dravik::ui
