#pragma once

#include <juce_graphics/juce_graphics.h>

namespace dravik::ui
{
// The width the text's glyphs cover on one line, whitespace included, rounded,
// plus one pixel; 1 for an empty text.
int inkWidth (const juce::Font& font, const juce::String& text);
} // namespace dravik::ui
