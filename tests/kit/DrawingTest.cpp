/*
 * Checks the kit's drawing helpers: icon outlines, property names, the mark and the shading along
 * a shape's edge. Outlines are checked by their geometry, while the painting helpers draw into a
 * transparent image whose painted area or alpha is then read. EdgeShading shares one square
 * between its tests, and its paint() gives each test a fresh image.
 */
#include "Edge.h"
#include "Ids.h"
#include "Lucide.h"
#include "Mark.h"
#include "PaintedArea.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
namespace
{
TEST (Lucide, IconsSitOnTheirGridAndUnknownIsMenu)
{
    const std::pair<lucide::Icon, juce::Rectangle<float>> cases[] {
        { lucide::menu, { 4, 6, 16, 12 } },
        { lucide::x, { 6, 6, 12, 12 } },
        { lucide::chevronRight, { 9, 6, 6, 12 } },
        { lucide::externalLink, { 3, 3, 18, 18 } },
    };

    for (const auto& [icon, bounds] : cases)
        EXPECT_EQ (lucide::path (icon).getBounds(), bounds) << icon;

    // The addresses are compared, so an icon value beyond either end must return the very same
    // path object as the menu and not an equal copy.
    EXPECT_EQ (&lucide::path (static_cast<lucide::Icon> (9)), &lucide::path (lucide::menu));
    EXPECT_EQ (&lucide::path (static_cast<lucide::Icon> (-1)), &lucide::path (lucide::menu));
}

TEST (Ids, NameTheProgressProperties)
{
    EXPECT_EQ (ids::progress().toString(), "dravikProgress");
    EXPECT_EQ (ids::progressText().toString(), "dravikProgressText");
}

TEST (Mark, HasFourPolygonsAndFillsCentred)
{
    int subPaths = 0;

    for (juce::Path::Iterator it (dravikMarkPath()); it.next();)
        subPaths += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;

    EXPECT_EQ (subPaths, 4);

    // The inner block ends the graphics context before the pixels are read.
    juce::Image image (juce::Image::ARGB, 200, 100, true);
    {
        juce::Graphics g (image);
        paintMark (g, { 0, 0, 200, 100 }, juce::Colours::white);
    }

    // Height is the tighter limit: 100 / 80 gives a scale of 1.25, so the width is 84 × 1.25 =
    // 105, centred on x = 100.
    const auto area = paintedArea (image);
    EXPECT_EQ (area.getHeight(), 100);
    EXPECT_NEAR (area.getCentreX(), 100, 1);
    EXPECT_NEAR (area.getWidth(), 105, 1); // the 84 × 80 outline keeps its proportions
}

class EdgeShading : public ::testing::Test
{
protected:
    // The square covers 10 to 30 in a 40 pixel image, which leaves a 10 pixel border where paint
    // outside the shape would show.
    EdgeShading() { shape.addRectangle (10, 10, 20, 20); }

    juce::Image paint (std::function<void (juce::Graphics&)> draw)
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }

    juce::Path shape;
};

// The last case passes a radius that is not a number, which must draw nothing even though the
// colour and the offset are usable.
TEST_F (EdgeShading, NothingForATransparentColourOrNoOffset)
{
    const auto black = juce::Colours::black;
    EXPECT_TRUE (paintedArea (paint ([&] (auto& g) { edge::paintInnerShadow (g, shape, juce::Colours::transparentBlack, 4, 0, 2); })).isEmpty());
    EXPECT_TRUE (paintedArea (paint ([&] (auto& g) { edge::paintInnerShadow (g, shape, black, 0, 0, 0); })).isEmpty());
    EXPECT_TRUE (paintedArea (paint ([&] (auto& g) { edge::paintEdgeLine (g, shape, black, 0, 0); })).isEmpty());
    EXPECT_TRUE (paintedArea (paint ([&] (auto& g) { edge::paintInnerShadow (g, shape, black, NAN, 0, 1); })).isEmpty());
}

// With a radius of 0.3 and an offset of 1 downwards, the result is one fully opaque row along the
// top, with no blur below it.
TEST_F (EdgeShading, SmallRadiusDrawsAHardTopLine)
{
    const auto image = paint ([&] (auto& g) { edge::paintInnerShadow (g, shape, juce::Colours::black, 0.3f, 0, 1); });
    EXPECT_EQ (paintedArea (image), juce::Rectangle<int> (10, 10, 20, 1));
    EXPECT_EQ (image.getPixelAt (20, 10).getAlpha(), 255);
}

TEST_F (EdgeShading, ShadowFallsInFromTheEdgeFacingAwayFromTheOffset)
{
    const auto image = paint ([&] (auto& g) { edge::paintInnerShadow (g, shape, juce::Colours::black, 4, 0, 2); });
    // The union with the square equals the square only if nothing was painted outside it. An empty
    // image would pass as well, so the alpha checks below are needed too.
    EXPECT_EQ (paintedArea (image).getUnion ({ 10, 10, 20, 20 }), juce::Rectangle<int> (10, 10, 20, 20)); // inside only
    const auto top = image.getPixelAt (20, 10).getAlpha();
    const auto middle = image.getPixelAt (20, 20).getAlpha();
    const auto bottom = image.getPixelAt (20, 29).getAlpha();
    // The offset points down, so the shadow is darkest at the top edge and weaker in the middle
    // and at the bottom.
    EXPECT_GT (top, bottom);
    EXPECT_GT (top, middle);
    EXPECT_GT (top, 100);
}
} // namespace
} // namespace dravik::ui
