#pragma once

#include "Face.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>

namespace reso::chrome
{
// 0xRRGGBB with alpha clamped to 0…1 (NaN counts as 0).
juce::Colour col (std::uint32_t rgb, float alpha);

// Paints items [from, min(to, count)) in order onto a graphics context whose
// transform maps canvas units to the component.
void paintFace (juce::Graphics& g, const Face& face, std::size_t from, std::size_t to);
} // namespace reso::chrome
