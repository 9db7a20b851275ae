/*
 * Measures text by laying it out as glyphs at the origin and taking their bounding box.
 */
#include "InkWidth.h"

namespace dravik::ui
{
int inkWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return juce::roundToInt (glyphs.getBoundingBox (0, -1, true).getWidth()) + 1;
}
} // namespace dravik::ui
