#include "Text.h"

#include "Fonts.h"
#include "Paint.h"

#include <algorithm>

namespace reso::chrome
{
namespace
{
// Both weight values pick the regular mono face under the kit's weight rule.
juce::Font chromeFont (bool bold, float size, float tracking)
{
    return dravik::ui::font::make (0, bold ? 2 : 0, 1.32f * size, tracking / 132.0f);
}

float laidOutWidth (const juce::GlyphArrangement& line)
{
    return line.getBoundingBox (0, -1, true).getWidth();
}

// The colour of one glyph: the last run covering it, else the base colour.
std::uint32_t glyphColour (int glyph, std::uint32_t colour, const std::vector<Seg>& runs)
{
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if (glyph >= std::max (run->start, 0) && glyph < run->end)
            return run->colour;

    return colour;
}
} // namespace

void drawFigmaText (juce::Graphics& g, float x, float y, const juce::String& text, float size, float tracking,
                    char align, std::uint32_t colour, float alpha, const std::vector<Seg>* runs, bool bold)
{
    if (! (alpha > 0.0f) || text.isEmpty())
        return;

    const auto font = chromeFont (bold, size, tracking);
    juce::GlyphArrangement line;
    line.addLineOfText (font, text, 0.0f, 0.0f);

    // The framework adds the letter spacing after the last glyph too; it is not part of the visible width.
    const float visible = laidOutWidth (line) - size * tracking / 100.0f;
    const float anchor = align == 'C' ? x - visible / 2.0f : align == 'R' ? x - visible : x;
    line.moveRangeOfGlyphs (0, -1, anchor, y + font.getAscent());

    const float a = std::min (alpha, 1.0f);

    if (runs == nullptr || runs->empty())
    {
        g.setColour (col (colour, a));
        line.draw (g);
        return;
    }

    for (int i = 0; i < line.getNumGlyphs(); ++i)
    {
        g.setColour (col (glyphColour (i, colour, *runs), a));
        line.getGlyph (i).draw (g);
    }
}

float figmaTextWidth (const juce::String& text, float size, float tracking)
{
    juce::GlyphArrangement line;
    line.addLineOfText (chromeFont (false, size, tracking), text, 0.0f, 0.0f);
    return laidOutWidth (line);
}
} // namespace reso::chrome
