#pragma once

#include <juce_graphics/juce_graphics.h>

namespace dravik::ui::edge
{
// A soft shadow falling into the shape from its edges, strongest along the
// edges facing away from the offset (the top edge for an offset pointing down).
void paintInnerShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radius, float dx, float dy);

// A hard line as wide as the offset inside those same edges.
void paintEdgeLine (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float dx, float dy);
} // namespace dravik::ui::edge
