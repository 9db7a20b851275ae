#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace dravik::ui::font
{
// 3 selects Bold, 4 ExtraBold, anything else Regular.
using Weight = int;
// Passed by callers; every family maps to the same mono faces.
using Family = int;
// 0 mono medium, 1 mono bold, 2 grotesk medium, 3 grotesk bold.
using Face = int;

juce::Typeface::Ptr typeface (Family family, Weight weight);

// A font on the embedded face for the weight; `kerning` is the framework's
// extra kerning factor, a fraction of the height.
juce::Font make (Family family, Weight weight, float height, float kerning);

// A font as the design tool states it: em size and letter spacing in pixels.
juce::Font figma (Face face, float sizePx, float trackingPx);

// A typeface from font-file bytes, or null when the bytes are not a usable font.
juce::Typeface::Ptr load (const void* data, std::size_t size);
} // namespace dravik::ui::font
