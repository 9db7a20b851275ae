#include "Edge.h"

#include <algorithm>
#include <cmath>

namespace dravik::ui::edge
{
void paintInnerShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radius, float dx, float dy)
{
    if (colour.isTransparent())
        return;

    // Non-finite sizes would reach the shadow's integer conversions.
    if (! std::isfinite (radius) || ! std::isfinite (dx) || ! std::isfinite (dy))
        return;

    if (radius < 0.5f)
    {
        paintEdgeLine (g, path, colour, dx, dy);
        return;
    }

    const auto pad = std::max (3.0f * radius + std::abs (dx) + std::abs (dy) + 2.0f, 8.0f);

    // Everything near the shape but outside it casts the shadow.
    juce::Path ring;
    ring.setUsingNonZeroWinding (false);
    ring.addRectangle (path.getBounds().expanded (pad));
    ring.addPath (path);

    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (path);
    juce::DropShadow (colour, juce::roundToInt (radius), { juce::roundToInt (dx), juce::roundToInt (dy) }).drawForPath (g, ring);
}

void paintEdgeLine (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float dx, float dy)
{
    if (colour.isTransparent() || (dx == 0.0f && dy == 0.0f))
        return;

    // The crescents where the shape and its shifted copy do not overlap.
    juce::Path crescents;
    crescents.setUsingNonZeroWinding (false);
    crescents.addPath (path);
    crescents.addPath (path, juce::AffineTransform::translation (dx, dy));

    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (path);
    g.setColour (colour);
    g.fillPath (crescents);
}
} // namespace dravik::ui::edge
