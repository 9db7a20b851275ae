/*
 * Checks how drawFigmaText places, colours and fades text, and that figmaTextWidth agrees with it.
 * Most tests render through textImage into a small transparent bitmap and compare whole pictures.
 * Others scan the pixels for the top of the ink or for the colour of each glyph. Tolerances of a
 * level or two appear where different anchors or run lists lead to the same picture.
 */
#include "Painting.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace reso::chrome
{
namespace
{
// Draws at y = 6 in a 240 x 40 bitmap; a null runs pointer means one colour throughout.
juce::Image textImage (float x, const juce::String& text, float size, float tracking, char align, float alpha = 1.0f,
                       const std::vector<Seg>* runs = nullptr, bool bold = false, std::uint32_t colour = 0xFFFFFF)
{
    return drawInto (240, 40, [&] (juce::Graphics& g) { drawFigmaText (g, x, 6, text, size, tracking, align, colour, alpha, runs, bold); });
}

struct Metric
{
    // The text is UTF-8, so it goes through CharPointer_UTF8 before it becomes a juce::String.
    const char* text;
    // Tracking is a percentage of the size: 14 at size 11 adds 1.54 units after a glyph.
    float size, tracking;
};

const Metric metrics[] { { "DEPTH", 11, 14 }, { "A → B", 10, 0 }, { "LOW PROTECT 12", 9, 18 }, { "x", 12.5f, 30 } };

TEST (FigmaText, WidthIsOneMonoStepPerCharacterTrailingSpacingIncluded)
{
    for (const auto& m : metrics)
    {
        const juce::String text (juce::CharPointer_UTF8 (m.text));
        const float spacing = m.size * m.tracking / 100.0f;
        const float one = figmaTextWidth ("0", m.size, m.tracking);
        // The mono face advances 0.6 em (the font height is 1.32 em), plus the spacing after every glyph.
        EXPECT_NEAR (one, 0.6f * m.size + spacing, 0.01f) << m.text;
        // length() counts characters, not bytes, so the arrow in "A → B" is one step and the text
        // has five. DEPTH at size 11 has steps of 6.6 + 1.54 = 8.14 and a width of 40.7.
        EXPECT_NEAR (figmaTextWidth (text, m.size, m.tracking), one * (float) text.length(), 0.01f) << m.text;
    }

    EXPECT_EQ (figmaTextWidth ("", 10, 14), 0.0f);
}

TEST (FigmaText, AlignmentLeavesOutTheTrailingSpacing)
{
    for (const auto& m : metrics)
    {
        const juce::String text (juce::CharPointer_UTF8 (m.text));
        // For DEPTH this is 40.7 - 1.54 = 39.16. An 'R' anchor at 59.16 and a 'C' anchor at 39.58
        // must then give the same picture as 'L' at 20.
        const float visible = figmaTextWidth (text, m.size, m.tracking) - m.size * m.tracking / 100.0f;
        const float x0 = 20.0f;
        const auto left = textImage (x0, text, m.size, m.tracking, 'L');
        // The anchors agree to a few millionths of a unit, which can tip the rasteriser's sub-pixel step by a level.

        EXPECT_FALSE (untouched (left)) << m.text;
        EXPECT_LE (largestDifference (left, textImage (x0 + visible, text, m.size, m.tracking, 'R')), 2) << m.text;
        EXPECT_LE (largestDifference (left, textImage (x0 + visible / 2.0f, text, m.size, m.tracking, 'C')), 2) << m.text;
        // An unknown alignment letter behaves like 'L'.
        EXPECT_LE (largestDifference (left, textImage (x0, text, m.size, m.tracking, 'x')), 1) << m.text;
    }
}

TEST (FigmaText, TopOfTheTextSitsAtY)
{
    const auto image = textImage (10, "HHH", 20, 0, 'L');
    int top = -1;

    // The break leaves only the column loop; the top < 0 condition ends the row loop. If no pixel
    // passes, top stays -1 and the first check below fails.
    for (int y = 0; y < image.getHeight() && top < 0; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
            {
                top = y;
                break;
            }

    // A capital stands a little below the font's ascent line at y = 6.
    EXPECT_GT (top, 6);
    EXPECT_LT (top, 6 + 10);
}

TEST (FigmaText, BoldAlphaAndEmptyText)
{
    const auto plain = textImage (10, "Bold 12", 12, 14, 'L');
    // The bold flag must not change a single pixel.
    EXPECT_EQ (largestDifference (plain, textImage (10, "Bold 12", 12, 14, 'L', 1.0f, nullptr, true)), 0);
    // Alpha is clamped: 3 draws like 1, and -1 further down draws nothing.
    EXPECT_EQ (largestDifference (plain, textImage (10, "Bold 12", 12, 14, 'L', 3.0f)), 0);
    EXPECT_TRUE (untouched (textImage (10, "Bold 12", 12, 14, 'L', 0.0f)));
    EXPECT_TRUE (untouched (textImage (10, "Bold 12", 12, 14, 'L', -1.0f)));
    EXPECT_TRUE (untouched (textImage (10, "", 12, 14, 'L')));

    const auto half = textImage (10, "Bold 12", 12, 14, 'L', 0.5f);
    EXPECT_FALSE (untouched (half));
    EXPECT_GT (largestDifference (plain, half), 100);
}

class Runs : public ::testing::Test
{
protected:
    static constexpr float x0 = 10.0f, size = 20.0f, tracking = 14.0f;

    // The colour of each glyph of "ABCD": the colour its solid pixels share, or 1 when they differ.
    std::vector<std::uint32_t> glyphColours (const std::vector<Seg>* runs) const
    {
        const auto image = textImage (x0, "ABCD", size, tracking, 'L', 1.0f, runs);
        // The step is 20 * 0.6 + 2.8 = 14.8 units, so glyph 1 covers 24.8 to 39.6 and is read from
        // columns 25 to 38.
        const float step = figmaTextWidth ("ABCD", size, tracking) / 4.0f;
        std::vector<std::uint32_t> colours;

        for (int i = 0; i < 4; ++i)
        {
            std::uint32_t colour = 0;

            for (int x = (int) std::ceil (x0 + (float) i * step); x < (int) (x0 + (float) (i + 1) * step); ++x)
                for (int y = 0; y < image.getHeight(); ++y)
                {
                    const auto p = image.getPixelAt (x, y);

                    // Skips the soft edges, where blending could change the colour.
                    if (p.getAlpha() < 230)
                        continue;

                    const auto rgb = p.getARGB() & 0xFFFFFFu;
                    // 0 means no solid pixel yet and 1 means mixed. Once it is 1, no text colour
                    // used here can turn it back.
                    colour = colour == 0 || colour == rgb ? rgb : 1u;
                }

            colours.push_back (colour);
        }

        return colours;
    }
};

TEST_F (Runs, LaterRunsWinAndAreCutAtTheLastGlyph)
{
    // Runs are half-open glyph ranges: the first covers glyphs 1 and 2, the second takes over from
    // glyph 2 and ends at glyph 3 despite its end of 10.
    const std::vector<Seg> runs { { 1, 3, 0xFF0000 }, { 2, 10, 0x0000FF } };
    EXPECT_EQ (glyphColours (&runs), (std::vector<std::uint32_t> { 0xFFFFFF, 0xFF0000, 0x0000FF, 0x0000FF }));
}

TEST_F (Runs, EmptyOrNegativeStartsChangeNothingOrStartAtZero)
{
    const std::vector<std::uint32_t> plain { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF };
    const std::vector<Seg> none;
    // A run whose end is not past its start colours nothing, whether equal or reversed.
    const std::vector<Seg> empty { { 2, 2, 0xFF0000 }, { 3, 1, 0x0000FF } };
    const std::vector<Seg> negative { { -2, 2, 0xFF0000 } };

    EXPECT_EQ (glyphColours (nullptr), plain);
    EXPECT_EQ (glyphColours (&none), plain);
    EXPECT_EQ (glyphColours (&empty), plain);
    EXPECT_EQ (glyphColours (&negative), (std::vector<std::uint32_t> { 0xFF0000, 0xFF0000, 0xFFFFFF, 0xFFFFFF }));

    const auto noRuns = textImage (x0, "ABCD", size, tracking, 'L');
    EXPECT_LE (largestDifference (noRuns, textImage (x0, "ABCD", size, tracking, 'L', 1.0f, &empty)), 1);
}

TEST (FigmaText, TextItemsDecodeUtf8)
{
    Face face;
    face.text ("t", 10, 6, "A → B", 12, 0xFFFFFF, 14, 'L', 1);
    const auto painted = paintInto (face, 240, 40);
    // Position, size and tracking match textImage's, so the pictures must be identical. Reading
    // the arrow's three bytes as separate characters would shift the B.
    EXPECT_EQ (largestDifference (painted, textImage (10, juce::String (juce::CharPointer_UTF8 ("A → B")), 12, 14, 'L')), 0);
}
} // namespace
} // namespace reso::chrome
