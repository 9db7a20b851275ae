/*
 * Paints small faces into images and reads single pixels back, so the drawing rules are tested by
 * their result rather than by the calls made. Most tests build a Face, hand it to paintInto and
 * compare colour or alpha at points well inside or outside the expected shape, where smoothed
 * edges do not matter. Icons go through a helper that turns a rectangle item into an icon item.
 * The last tests look at the gear's path and the colour conversion directly, without an image.
 */
#include "Gear.h"
#include "Painting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace reso::chrome
{
namespace
{
constexpr std::uint32_t blank = 0; // an untouched, fully transparent pixel
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// One face and the exact colour expected at one pixel; what names the case when it fails.
struct PixelCase
{
    const char* what;
    std::function<void (Face&)> build;
    int x, y;
    std::uint32_t argb;
};

TEST (PaintFace, PaintsEachKindByItsRules)
{
    // The outline lies within the rectangle: with an edge at 4 and a width of 2 it covers 4 to 6,
    // so pixel 5 is solid, which a stroke centred on the edge, 3 to 5, would leave blank. Opacity
    // is held to 0 to 1, even when infinite. A line needs two points to show, and its fill counts
    // only when it is closed, though then even with a stroke width of 0.
    const PixelCase cases[] {
        { "fill", [] (Face& f) { f.rect ("r", 4, 4, 20, 20, 0xFF0000); }, 14, 14, 0xFFFF0000 },
        { "outline inside", [] (Face& f) { f.rect ("r", 4, 4, 20, 20, none, 0x00FF00, 2); }, 14, 14, blank },
        { "outline edge", [] (Face& f) { f.rect ("r", 4, 4, 20, 20, none, 0x00FF00, 2); }, 5, 14, 0xFF00FF00 },
        { "opacity 2 clamps", [] (Face& f) { f.rect ("r", 4, 4, 20, 20, 0x0000FF, none, 1, 2); }, 14, 14, 0xFF0000FF },
        { "opacity -1", [] (Face& f) { f.rect ("r", 4, 4, 20, 20, 0x0000FF, 0x0000FF, 1, -1); }, 14, 14, blank },
        { "infinite opacity clamps", [] (Face& f) { f.rect ("r", 4, 4, 20, 20, 0x0000FF, none, 1, inf); }, 14, 14, 0xFF0000FF },
        { "one-point polyline", [] (Face& f) { f.line ("l", { { 4, 14 } }, 0xFFFFFF, 8); }, 4, 14, blank },
        { "open line", [] (Face& f) { f.line ("l", { { 2, 14 }, { 30, 14 } }, 0xFFFFFF, 4); }, 16, 14, 0xFFFFFFFF },
        { "closed triangle without fill: interior", [] (Face& f) { f.line ("l", { { 2, 2 }, { 30, 2 }, { 2, 30 } }, 0xFFFFFF, 1, 1, true); }, 9, 9, blank },
        { "closed triangle without fill: edge", [] (Face& f) { f.line ("l", { { 2, 2 }, { 30, 2 }, { 2, 30 } }, 0xFFFFFF, 2, 1, true); }, 14, 2, 0xFFFFFFFF },
        { "closed, width 0, filled", [] (Face& f) { f.line ("l", { { 2, 2 }, { 30, 2 }, { 2, 30 } }, 0xFFFFFF, 0, 1, true, 0xFF0000); }, 9, 9, 0xFFFF0000 },
        { "open line is never filled", [] (Face& f) { f.line ("l", { { 2, 2 }, { 30, 2 }, { 2, 30 } }, 0xFFFFFF, 1, 1, false, 0xFF0000); }, 9, 9, blank },
    };

    for (const auto& c : cases)
    {
        Face face;
        c.build (face);
        EXPECT_EQ (paintInto (face).getPixelAt (c.x, c.y).getARGB(), c.argb) << c.what;
    }
}

// The two gradient colours apply although no fill is given. The bounds are loose because even the
// first row's centre already lies a little way into the blend.
TEST (PaintFace, GradientRunsFromTopToBottomColour)
{
    Face face;
    auto& r = face.rect ("r", 0, 0, 32, 32);
    r.gradient = true;
    r.gradTop = 0x0000FF;
    r.gradBottom = 0xFF0000;

    const auto image = paintInto (face);
    const auto top = image.getPixelAt (16, 0);
    const auto bottom = image.getPixelAt (16, 31);
    EXPECT_GT (top.getBlue(), 240);
    EXPECT_LT (top.getRed(), 15);
    EXPECT_GT (bottom.getRed(), 240);
    EXPECT_LT (bottom.getBlue(), 15);
    EXPECT_EQ (image.getPixelAt (16, 16).getAlpha(), 255);
}

TEST (PaintFace, EmptyRectanglesDrawNotEvenTheirShadowsOrOutline)
{
    for (const auto& [w, h] : { std::pair { 0.0f, 10.0f }, { 10.0f, -1.0f }, { -5.0f, -5.0f } })
    {
        Face face;
        // Fill, outline, gradient and both shadows are all asked for, so any part that skipped the
        // size check would leave ink.
        auto& r = face.rect ("r", 10, 10, w, h, 0xFFFFFF, 0xFFFFFF, 2);
        r.gradient = true;
        r.dropShadow = true;
        r.dropDy = 2;
        r.dropRadius = 4;
        r.dropAlpha = 1;
        r.innerShadow = true;
        r.innerRadius = 4;
        r.innerAlpha = 1;
        EXPECT_TRUE (untouched (paintInto (face))) << w << " x " << h;
    }
}

TEST (PaintFace, ShadowsOfAnOtherwiseInvisibleRectangleStillShow)
{
    // The drop shadow is moved down by 3, so its box spans rows 11 to 19: row 18, below the
    // rectangle, must be darker than row 6 above it.
    Face face;
    auto& r = face.rect ("r", 8, 8, 16, 8);
    r.dropShadow = true;
    r.dropDy = 3;
    r.dropRadius = 3;
    r.dropAlpha = 1;

    const auto image = paintInto (face);
    EXPECT_GT (image.getPixelAt (16, 18).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (16, 18).getAlpha(), image.getPixelAt (16, 6).getAlpha());

    // An inner shadow moved down gathers under the top edge, so row 5 is darker than row 26 in a
    // shape spanning 4 to 28.
    Face inner;
    auto& s = inner.rect ("s", 4, 4, 24, 24);
    s.innerShadow = true;
    s.innerDy = 2;
    s.innerRadius = 3;
    s.innerAlpha = 1;

    const auto sunk = paintInto (inner);
    EXPECT_GT (sunk.getPixelAt (16, 5).getAlpha(), sunk.getPixelAt (16, 26).getAlpha());
    EXPECT_EQ (sunk.getPixelAt (16, 2).getAlpha(), 0); // stays inside the shape
}

TEST (PaintFace, OpacityTwoPaintsLikeOne)
{
    const auto build = [] (float opacity)
    {
        Face face;
        // Shadows scale their own alpha by the opacity before clamping, so they are left out.
        face.rect ("r", 6, 6, 20, 12, 0x336699, 0xEDE9E1, 1, opacity);
        face.text ("t", 4, 18, "AB", 9, 0xFFBE26, 14, 'L', opacity);
        face.line ("l", { { 2, 30 }, { 30, 26 } }, 0xFFFFFF, 1.5f, opacity);
        return paintInto (face);
    };

    EXPECT_EQ (largestDifference (build (2.0f), build (1.0f)), 0);
    // A negative opacity clamps to 0 and hides all three kinds of item.
    EXPECT_TRUE (untouched (build (-1.0f)));
}

// One NaN or infinite number drops the whole item, including its shadow, its outline and the
// finite points of a line, instead of reaching the graphics calls.
TEST (PaintFace, NonFiniteItemsPaintNothing)
{
    // Each case would be visible if its bad number were finite, so an untouched image shows that
    // the item was skipped.
    const std::function<void (Face&)> cases[] {
        [] (Face& f) { f.rect ("r", nan, 4, 10, 10, 0xFFFFFF); },
        [] (Face& f) { f.rect ("r", 4, 4, nan, 10, 0xFFFFFF, 0xFFFFFF); },
        [] (Face& f) { f.rect ("r", 4, 4, 10, inf, 0xFFFFFF, 0xFFFFFF).dropShadow = true; },
        [] (Face& f) { f.rect ("r", -inf, 4, inf, 10, 0xFFFFFF); },
        [] (Face& f) { f.rect ("r", 4, 4, 10, 10, 0xFFFFFF, 0xFFFFFF, 1, nan); },
        [] (Face& f) { f.text ("t", nan, 4, "ABC", 10, 0xFFFFFF); },
        [] (Face& f) { f.text ("t", 4, 4, "ABC", inf, 0xFFFFFF); },
        [] (Face& f) { f.text ("t", 4, 4, "ABC", nan, 0xFFFFFF); },
        [] (Face& f) { f.text ("t", 4, 4, "ABC", 10, 0xFFFFFF, 14, 'L', nan); },
        [] (Face& f) { f.line ("l", { { 2, 2 }, { nan, 20 }, { 20, 2 } }, 0xFFFFFF, 2, 1, true, 0xFFFFFF); },
        [] (Face& f) { f.line ("l", { { 2, 2 }, { 20, inf } }, 0xFFFFFF, 2); },
        [] (Face& f) { auto& i = f.rect ("i", 4, nan, 16, 16); i.kind = 3; i.icon = "gear"; },
        [] (Face& f) { auto& i = f.rect ("i", 4, 4, inf, 16); i.kind = 3; i.icon = "chevR"; },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        Face face;
        cases[i] (face);
        EXPECT_TRUE (untouched (paintInto (face))) << "case " << i;
    }
}

TEST (PaintFace, PaintsOnlyTheRequestedRange)
{
    Face face;
    face.rect ("a", 0, 0, 16, 32, 0xFF0000);
    face.rect ("b", 16, 0, 16, 32, 0x00FF00);
    face.rect ("c", 8, 8, 16, 16, 0x0000FF);

    // The last two arguments are the first item and the one past the last. A start at the item
    // count, an empty range and a reversed one all paint nothing.
    EXPECT_TRUE (untouched (paintInto (face, 32, 32, 3, 10)));
    EXPECT_TRUE (untouched (paintInto (face, 32, 32, 2, 2)));
    EXPECT_TRUE (untouched (paintInto (face, 32, 32, 2, 1)));

    // Item 2 covers pixel 20, 16 in the full drawing, so green there shows that the end index is
    // left out.
    const auto only1 = paintInto (face, 32, 32, 1, 2);
    EXPECT_EQ (only1.getPixelAt (4, 4).getARGB(), blank);
    EXPECT_EQ (only1.getPixelAt (20, 4).getARGB(), 0xFF00FF00);
    EXPECT_EQ (only1.getPixelAt (20, 16).getARGB(), 0xFF00FF00);

    const auto all = paintInto (face);
    EXPECT_EQ (all.getPixelAt (4, 4).getARGB(), 0xFFFF0000);
    EXPECT_EQ (all.getPixelAt (20, 16).getARGB(), 0xFF0000FF); // later items paint over earlier ones
}

// Paints one white icon in the given box on a square image. Rect serves only to append an item
// with a box; changing kind to 3 makes it an icon. With the default box and image, one unit of the
// 24-unit icon grid is one pixel.
juce::Image icon (const std::string& name, float x = 0, float y = 0, float w = 24, float h = 24, int size = 24)
{
    Face face;
    auto& item = face.rect ("i", x, y, w, h);
    item.kind = 3;
    item.icon = name;
    item.colour = 0xFFFFFF;
    return paintInto (face, size, size);
}

TEST (PaintFace, BarsAreThreeThinRows)
{
    const auto image = icon ("bars", 2, 0, 20, 14);

    for (const int row : { 7, 11 })
        EXPECT_EQ (image.getPixelAt (10, row).getARGB(), 0xFFFFFFFF) << row;

    // The top bar is asked for some ink only, as it need not fill this row as the other two fill
    // theirs.
    EXPECT_GT (image.getPixelAt (10, 4).getAlpha(), 0);

    for (const int row : { 1, 5, 9, 13 })
        EXPECT_EQ (image.getPixelAt (10, row).getAlpha(), 0) << row;

    // The box spans 2 to 22 across, so these columns lie just outside it.
    EXPECT_EQ (image.getPixelAt (1, 7).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (22, 7).getAlpha(), 0);
}

TEST (PaintFace, LeftChevronMirrorsTheRightOne)
{
    const auto right = icon ("chevR");
    const auto left = icon ("chevL");
    int inked = 0, mismatched = 0;

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
        {
            const int a = right.getPixelAt (x, y).getAlpha();
            inked += a > 128 ? 1 : 0;
            // Column x of one image faces column 23 - x of the other. A difference of up to 2 is
            // let through for rounding in the smoothed edges.
            mismatched += std::abs (left.getPixelAt (23 - x, y).getAlpha() - a) > 2 ? 1 : 0;
        }

    // Without this, two empty images would pass as mirror images.
    EXPECT_GT (inked, 20);
    EXPECT_EQ (mismatched, 0);
    EXPECT_GT (largestDifference (left, right), 200); // the chevron itself is not symmetric
}

TEST (PaintFace, GridIconsScaleIntoTheSmallerSideCentred)
{
    // The box is 48 by 12, so the scale comes from the height, 12 / 24 = 0.5; scaling by the width
    // would give 2.
    const auto small = icon ("chevR", 0, 0, 48, 12, 48);
    // The bounds of all pixels with any ink. A blank image gives an empty rectangle, whose centre
    // at 0 fails the check below.
    const auto area = [] (const juce::Image& image)
    {
        juce::Rectangle<int> r;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    r = r.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : r.getUnion ({ x, y, 1, 1 });
        return r;
    };

    // The 24-unit outline at half scale inside a 12 × 12 box centred at x = 24.
    const auto inked = area (small);
    EXPECT_NEAR (inked.getCentreX(), 24, 1);
    EXPECT_LE (inked.getHeight(), 9);

    const auto arrow = icon ("arrowR");
    // The shaft may be shared between rows 11 and 12, so their alphas are added and any split
    // passes.
    EXPECT_EQ (arrow.getPixelAt (8, 11).getAlpha() + arrow.getPixelAt (8, 12).getAlpha() > 200, true);
    EXPECT_EQ (arrow.getPixelAt (4, 4).getAlpha(), 0);
}

TEST (PaintFace, UnknownAndEmptyIconNamesDrawTheMagnifier)
{
    // The box starts at 4, 4 and is larger than the drawing, so the points below also show that
    // the magnifier keeps its own size from the box's top left corner.
    const auto unknown = icon ("nosuch", 4, 4);
    const auto empty = icon ("", 4, 4);

    EXPECT_EQ (largestDifference (unknown, empty), 0);
    EXPECT_GT (empty.getPixelAt (5, 8).getAlpha(), 200);  // the square's left side, at 4 + 1.5
    EXPECT_EQ (empty.getPixelAt (8, 8).getAlpha(), 0);    // inside the lens
    EXPECT_GT (empty.getPixelAt (13, 13).getAlpha(), 100); // the handle
    EXPECT_EQ (empty.getPixelAt (20, 20).getAlpha(), 0);  // not scaled to the 24-unit box
}

TEST (PaintFace, GearIsFilledWithAHoleAndIsNotScaled)
{
    // The box is twice the image's size, yet the gear stays around 8, 8 as its path has it; scaled
    // or centred, it would miss the points below.
    const auto image = icon ("gear", 0, 0, 48, 48);

    EXPECT_EQ (image.getPixelAt (7, 7).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (8, 8).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (14, 7).getARGB(), 0xFFFFFFFF); // the tooth at angle 0
    EXPECT_EQ (image.getPixelAt (11, 8).getARGB(), 0xFFFFFFFF); // the rim between hole and teeth
    // The teeth end at 8 + 7.6 = 15.6, so column 17 is clear.
    EXPECT_EQ (image.getPixelAt (17, 8).getAlpha(), 0);
}

TEST (GearPath, RimOfEightTeethAroundAnEvenOddHole)
{
    const auto gear = gearPath();
    // Even-odd filling is what cuts out the inner ring; the hole does not depend on the direction
    // in which it is drawn.
    EXPECT_FALSE (gear.isUsingNonZeroWinding());

    juce::Path::Iterator it (gear);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::startNewSubPath);
    // The outline starts at radius 5.6, in the valley just before the tooth at angle 0. The narrow
    // tolerance pins both the start and the angle.
    EXPECT_NEAR (it.x1, 13.360141f, 1e-5f);
    EXPECT_NEAR (it.y1, 6.3786154f, 1e-5f);

    int starts = 1, lines = 0;
    while (it.next())
    {
        starts += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
        lines += it.elementType == juce::Path::Iterator::lineTo ? 1 : 0;
    }

    EXPECT_EQ (starts, 2);
    // Eight teeth of four points make 32 for the rim, and the hole has 16; the first point of each
    // is its start, leaving 31 and 15 lines.
    EXPECT_EQ (lines, 31 + 15);

    // The tips reach radius 7.6 around (8, 8).
    const auto bounds = gear.getBounds();
    EXPECT_NEAR (bounds.getCentreX(), 8.0f, 1e-4f);
    EXPECT_NEAR (bounds.getCentreY(), 8.0f, 1e-4f);
    // Each tip is a flat edge between two corners at radius 7.6, about 0.19 to either side of the
    // tooth's middle. The rightmost x is therefore 8 + 7.6 * cos 0.19, about 15.46 and not 15.6,
    // and the width stays under 15.2.
    EXPECT_NEAR (bounds.getRight(), 8.0f + 7.6f * std::cos (0.1900663555f), 1e-4f);
    EXPECT_LT (bounds.getWidth(), 15.2f);
    EXPECT_GT (bounds.getWidth(), 14.5f);

    // These points bracket the hole's radius between 1.9 and 3. The last check, at radius 7, lies
    // half way between two teeth, where the outline has dropped back to the valley.
    EXPECT_FALSE (gear.contains (8.0f, 8.0f));
    EXPECT_FALSE (gear.contains (9.9f, 8.0f));
    EXPECT_TRUE (gear.contains (11.0f, 8.0f));
    EXPECT_TRUE (gear.contains (15.0f, 8.0f));
    EXPECT_FALSE (gear.contains (8.0f + 7.0f * std::cos (0.3927f), 8.0f + 7.0f * std::sin (0.3927f))); // between two teeth
}

TEST (Col, TakesTheThreeBytesAndClampsAlpha)
{
    EXPECT_EQ (col (0x123456, 1.0f).getARGB(), 0xFF123456u);
    // The top byte, 0xAB, is dropped: alpha comes from the second argument alone.
    EXPECT_EQ (col (0xAB123456, 2.0f).getARGB(), 0xFF123456u);
    EXPECT_EQ (col (0x123456, -1.0f).getAlpha(), 0);
    // NaN counts as 0, so a bad opacity hides the colour.
    EXPECT_EQ (col (0x123456, nan).getAlpha(), 0);
    // 0.5 * 255 is 127.5, which rounds up to 128; cutting it off would give 127.
    EXPECT_EQ (col (0x123456, 0.5f).getAlpha(), 128);
}
} // namespace
} // namespace reso::chrome
