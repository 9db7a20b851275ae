/*
 * Checks the juce::Graphics painting of scene frames pixel by pixel: fills, outlines, dashes, item
 * alpha, the overlay and the ground of the well. Each test fills a Frame with items in numbered
 * layers, paints it into a transparent image and reads single pixels, so alpha 0 means that
 * nothing was painted there. Where the OpenGL path must look the same, the test also tessellates
 * the frame and takes the mesh as the reference.
 */
#include "SceneFrames.h"
#include "ScenePaint.h"
#include "SceneTessellation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace reso::scene;
using namespace kirne::test;
using reso::ufuk::Frame;
using reso::ufuk::NO_COLOUR;

namespace
{
constexpr std::uint32_t amber = 0xFFBE26;

// Paints into a transparent image of the canvas size, canvas units = pixels
// unless a zoom around an origin is asked for.
juce::Image paintScene(const Frame& f, bool overlayOnly = false, float zoom = 1.0f, float ox = 0.0f,
                       float oy = 0.0f, int size = 720)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    // A canvas point lands at ((x - ox) * zoom, (y - oy) * zoom): the origin is moved first, then
    // scaled, so ox and oy are in canvas units.
    g.addTransform(juce::AffineTransform::translation(-ox, -oy).scaled(zoom));
    if (overlayOnly)
        paintOverlay(g, f);
    else
        paintSoftScene(g, f, false);
    return image;
}

int alphaAt(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getAlpha(); }
} // namespace

TEST(ScenePaint, RectangleFillThenOutlineBothAtTheItemsAlpha)
{
    Frame f;
    addItem(f, 0, rectItem(100, 100, 40, 30, 0xFF0000, 0x00FF00, 0.5f));
    const auto image = paintScene(f);

    const auto inside = image.getPixelAt(120, 115);
    // Alpha 0.5 is 127.5 of 255 and rounds up to 128.
    EXPECT_EQ(inside.getAlpha(), 128);
    EXPECT_NEAR(inside.getRed(), 255, 2); // premultiplied storage rounds
    EXPECT_EQ(inside.getGreen(), 0);

    // The outline lies inside the rectangle's edge, over the fill.
    const auto edge = image.getPixelAt(100, 115);
    // Two half-transparent layers add up: 128 + 128 * (1 - 128 / 255) is about 192. The outline is
    // painted last, so green outweighs the red that shines through from the fill.
    EXPECT_NEAR(edge.getAlpha(), 192, 2);
    EXPECT_GT(edge.getGreen(), edge.getRed());
    EXPECT_GT(edge.getRed(), 0);
    EXPECT_EQ(alphaAt(image, 99, 115), 0);
}

TEST(ScenePaint, ClosedPolylineWithFillAndNoWidthIsFilledNotStroked)
{
    Frame f;
    addItem(f, 3, lineItem({ { 200, 200 }, { 240, 200 }, { 240, 240 }, { 200, 240 } }, 0xFF0000, 0.0f, true, 0x00FF00));
    const auto image = paintScene(f);

    EXPECT_EQ(image.getPixelAt(220, 220).getARGB(), 0xFF00FF00u);
    // The square covers pixels 200 to 239 each way. Its left column is filled completely, while
    // 199 and 240 stay empty; a stroke centred on the edge would spill over there.
    EXPECT_EQ(image.getPixelAt(200, 220).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(alphaAt(image, 199, 220), 0);
    EXPECT_EQ(alphaAt(image, 240, 220), 0);
    // The line colour is pure red and the fill pure green, so any red within five pixels of the
    // square would betray a stroke of width 0.
    for (int y = 195; y < 245; ++y)
        for (int x = 195; x < 245; ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getRed(), 0) << x << ", " << y;
}

TEST(ScenePaint, ClosedDiamondWithoutFillIsAnOutlineWithMiteredTips)
{
    Frame f;
    addItem(f, 1, lineItem({ { 300, 290 }, { 310, 300 }, { 300, 310 }, { 290, 300 } }, 0xFFFFFF, 1.0f, true));
    // At 8 pixels a unit the top vertex sits at (160, 80); a miter reaches
    // 0.71 units (5.7 pixels) above it, a round join only 0.5 (4 pixels).
    const auto image = paintScene(f, false, 8.0f, 280.0f, 280.0f, 200);

    // The miter tip is at 80 - 5.7 = 74.3, so row 75 is mostly covered and row 73 is clear. A
    // round join would end at row 76 and leave row 75 empty.
    EXPECT_GT(alphaAt(image, 160, 75), 128);
    EXPECT_EQ(alphaAt(image, 160, 73), 0);
    EXPECT_EQ(alphaAt(image, 160, 160), 0); // inside untouched
    EXPECT_EQ(alphaAt(image, 160, 120), 0);
    // This pixel is canvas point (304.9, 300), still inside the diamond: its right tip at 310 lies
    // outside the image.
    EXPECT_EQ(alphaAt(image, 200 - 1, 160), 0);
    EXPECT_EQ(image.getPixelAt(120, 120).getARGB(), 0xFFFFFFFFu); // on the edge (295, 295)
}

TEST(ScenePaint, DashedLineLeavesItsGapsEmpty)
{
    Frame f;
    addItem(f, 1, dashedItem({ { 100, 100 }, { 200, 100 } }, 0xFFFFFF, 2.0f, 4.0f, 4.0f));
    const auto image = paintScene(f);

    EXPECT_EQ(alphaAt(image, 101, 99), 255);
    EXPECT_EQ(alphaAt(image, 102, 100), 255);
    // Dashes cover x from 100 to 104 and from 108 to 112, with the gap between them. The width of
    // 2 around y = 100 fills rows 99 and 100, so row 102 is clear.
    EXPECT_EQ(alphaAt(image, 105, 100), 0);
    EXPECT_EQ(alphaAt(image, 106, 100), 0);
    EXPECT_EQ(alphaAt(image, 109, 100), 255);
    EXPECT_EQ(alphaAt(image, 102, 102), 0);
}

TEST(ScenePaint, OverlayPaintsPlatesShadingAndFrameButNoMeshItems)
{
    Frame f;
    addItem(f, 0, lineItem({ { 20, 20 }, { 80, 20 } }, 0xFFFFFF, 4.0f, false));
    addItem(f, 3, rectItem(20, 40, 20, 20, amber, NO_COLOUR));          // a cut bar: in the mesh
    // This rectangle differs from the one above only in place and fill colour, yet the overlay
    // paints this one alone. Its fill is the colour of the well's ground, 0x121315, so a change to
    // that colour has to be made in step with the overlay's choice.
    addItem(f, 3, rectItem(60, 40, 20, 20, 0x121315, NO_COLOUR));       // a value plate
    addItem(f, 3, lineItem({ { 100, 40 }, { 120, 40 }, { 120, 60 } }, 0xFFFFFF, 0.0f, true, amber));
    addItem(f, 4, rectItem(20, 80, 20, 20, 0x0B0C0E, NO_COLOUR, 0.62f)); // focus shading
    addItem(f, 5, rectItem(60, 80, 20, 20, NO_COLOUR, amber));           // delta frame

    const auto overlay = paintScene(f, true);
    EXPECT_EQ(alphaAt(overlay, 50, 20), 0);
    EXPECT_EQ(alphaAt(overlay, 30, 50), 0);
    EXPECT_EQ(overlay.getPixelAt(70, 50).getARGB(), 0xFF121315u);
    EXPECT_EQ(alphaAt(overlay, 115, 45), 0);
    // 0.62 * 255 is 158.1, stored as 158.
    EXPECT_EQ(alphaAt(overlay, 30, 90), 158);
    EXPECT_EQ(overlay.getPixelAt(60, 90).getARGB(), 0xFFFFBE26u);
    EXPECT_EQ(alphaAt(overlay, 70, 90), 0);

    // The same frame through the full painter shows the items that the overlay left out, so their
    // absence above is the overlay's choice and not a badly built item.
    const auto scene = paintScene(f);
    EXPECT_EQ(alphaAt(scene, 50, 20), 255);
    EXPECT_EQ(scene.getPixelAt(30, 50).getARGB(), 0xFFFFBE26u);
    EXPECT_EQ(scene.getPixelAt(115, 45).getARGB(), 0xFFFFBE26u);
    EXPECT_EQ(scene.getPixelAt(70, 50).getARGB(), 0xFF121315u);
}

TEST(ScenePaint, ItemAlphaFollowsTheTessellationsRule)
{
    const float nan = std::nanf("");
    for (float alpha : { nan, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f })
    {
        Frame f;
        addItem(f, 0, rectItem(100, 100, 10, 10, 0x336699, NO_COLOUR, alpha));
        Mesh mesh;
        tessellateScene(f, mesh, 1.0f, false);
        ASSERT_FALSE(mesh.vertices.empty());
        // The expected byte is read from the mesh instead of being written down, so the rule for
        // NaN and out-of-range alpha can change in one place only if the painter follows.
        const int meshByte = mesh.vertices[0].col.a;

        EXPECT_EQ(sceneColour(0x336699, alpha).getAlpha(), meshByte) << alpha;
        // Even at alpha 0 the colour parts must survive, which raising the alpha to 255 makes
        // visible.
        EXPECT_EQ(sceneColour(0x336699, alpha).withAlpha((juce::uint8) 255).getARGB(), 0xFF336699u) << alpha;
        EXPECT_EQ((int) std::lround(sceneAlpha(alpha) * 255.0f), meshByte) << alpha;
        EXPECT_EQ(alphaAt(paintScene(f), 105, 105), meshByte) << alpha;
    }
}

TEST(ScenePaint, DashPatternsThatCannotShowDrawNothingOrSolid)
{
    const float nan = std::nanf("");
    const struct
    {
        float on, off;
        int mid; // alpha half-way along: 0 nothing, 255 solid
    } cases[] = {
        { 0.0f, 0.0f, 0 },    // no dash length: nothing
        { 1.0f, 0.0f, 255 },  // no gap: solid
        { 1e-4f, 1e-4f, 255 },// half a million dashes: solid
        { nan, 2.0f, 0 },
    };

    for (const auto& c : cases)
    {
        Frame f;
        addItem(f, 1, dashedItem({ { 100, 100 }, { 200, 100 } }, 0xFFFFFF, 2.0f, c.on, c.off));
        const auto image = paintScene(f);
        EXPECT_EQ(alphaAt(image, 150, 100), c.mid) << c.on << " / " << c.off;
        EXPECT_EQ(alphaAt(image, 101, 99), c.mid) << c.on << " / " << c.off;

        Mesh mesh;
        tessellateScene(f, mesh, 1.0f, false);
        // An empty mesh has to go with an unpainted line, or the two renderers would disagree on
        // the same pattern. For 1e-4 on and off the period is 2e-4, and 100 / 2e-4 gives 500000
        // dashes, which both draw as one solid line.
        EXPECT_EQ(mesh.vertices.empty(), c.mid == 0) << "the mesh agrees: " << c.on << " / " << c.off;
    }
}

TEST(ScenePaint, GroundIsTheWellWithItsTopBandAndBorder)
{
    juce::Image image(juce::Image::ARGB, 720, 560, true);
    {
        juce::Graphics g(image);
        paintGround(g);
    }
    EXPECT_EQ(image.getPixelAt(12, 48).getARGB(), 0xFF0B0C0Eu);
    // The well starts at (12, 48) and measures 700 by 500, so its last pixel is (711, 547).
    // Columns 11 and 712 are the first ones outside.
    EXPECT_EQ(image.getPixelAt(711, 547).getARGB(), 0xFF0B0C0Eu);
    EXPECT_EQ(image.getPixelAt(300, 300).getARGB(), 0xFF121315u);
    EXPECT_EQ(image.getPixelAt(300, 200).getARGB(), 0xFF121315u);
    const auto top = image.getPixelAt(300, 49);
    EXPECT_NEAR(top.getRed(), 0x1A, 1);
    EXPECT_NEAR(top.getBlue(), 0x1F, 1);
    // Half-way down the band the blue must lie strictly between the ground's 0x15 and the 0x1F at
    // the top, which rules out a band of one flat colour.
    const auto mid = image.getPixelAt(300, 96);
    EXPECT_GT(mid.getBlue(), 0x15);
    EXPECT_LT(mid.getBlue(), 0x1F);
    EXPECT_EQ(image.getPixelAt(11, 300).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(712, 300).getAlpha(), 0);
}
