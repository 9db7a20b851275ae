/*
 * Checks the software renderer, which has no context and is ready from the start. It keeps a
 * pointer to the frame given to setFrame and paints from it in paintWell, while requestFrame only
 * asks the view for a repaint. renderToImage takes its own frame and needs neither a view nor an
 * earlier setFrame.
 */
#include "SceneFrames.h"
#include "SceneRendererSoft.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace reso::scene;
using namespace kirne::test;

namespace
{
// Counts the repaints a component asks for, without a window.
struct RepaintCounter : juce::CachedComponentImage
{
    void paint(juce::Graphics&) override {}
    // JUCE calls these two when the component is marked for repaint. Returning false ends the
    // repaint here, so it is counted without going on to a parent or window.
    bool invalidateAll() override { return ++count, false; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++count, false; }
    void releaseResources() override {}
    int count = 0;
};

struct CountedView : juce::Component
{
    CountedView()
    {
        // JUCE drops repaints of a component that is hidden or has no area, so both are set before
        // anything is counted.
        setBounds(0, 0, 100, 100);
        setVisible(true);
        // The component takes ownership and deletes the counter, so the raw pointer is valid only
        // as long as the view.
        setCachedComponentImage(counter);
        // Installing the image can itself cause a repaint, so counting starts from 0 afterwards.
        counter->count = 0;
    }
    RepaintCounter* counter = new RepaintCounter;
};
} // namespace

TEST(SceneRendererSoft, Contract)
{
    CountedView view;
    juce::Component host;
    SceneRendererSoft soft;

    EXPECT_STREQ(soft.name(), "software");
    EXPECT_EQ(soft.describe(), "software (juce::Graphics)");
    EXPECT_TRUE(soft.ready());
    EXPECT_FALSE(soft.failed());
    EXPECT_TRUE(soft.paintsInWell());

    soft.requestFrame();
    EXPECT_EQ(view.counter->count, 0) << "not attached to the view yet";

    EXPECT_TRUE(soft.attach(host, &view));
    soft.setWellBounds({ 10, 10, 700, 500 });
    soft.requestFrame();
    // Exactly one for the three calls above: attaching and moving the well must not ask for
    // repaints of their own.
    EXPECT_EQ(view.counter->count, 1);

    soft.detach();
    soft.requestFrame();
    EXPECT_EQ(view.counter->count, 1);
    EXPECT_TRUE(soft.ready());

    // A renderer given its view in the constructor can ask for repaints without attach.
    SceneRendererSoft constructedWithView(&view);
    constructedWithView.requestFrame();
    EXPECT_EQ(view.counter->count, 2);
}

TEST(SceneRendererSoft, PaintWellPaintsNothingBeforeAFrameThenTheWholeScene)
{
    SceneRendererSoft soft;
    juce::Image image(juce::Image::ARGB, 720, 560, true);
    {
        juce::Graphics g(image);
        soft.paintWell(g);
    }
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;

    reso::ufuk::Frame frame;
    addItem(frame, 3, rectItem(100, 200, 10, 10, 0xFFBE26, reso::ufuk::NO_COLOUR));
    soft.setFrame(frame);
    {
        juce::Graphics g(image);
        soft.paintWell(g);
    }
    EXPECT_EQ(image.getPixelAt(300, 300).getARGB(), 0xFF121315u);
    EXPECT_EQ(image.getPixelAt(105, 205).getARGB(), 0xFFFFBE26u);

    // A pointer to the view's frame, not a copy: later changes show.
    frame.used[3] = 0;
    {
        juce::Graphics g(image);
        soft.paintWell(g);
    }
    // The image was not cleared in between, so the ground has to cover the old bar as well.
    EXPECT_EQ(image.getPixelAt(105, 205).getARGB(), 0xFF121315u);
}

TEST(SceneRendererSoft, RenderToImageSizesAndGround)
{
    SceneRendererSoft soft;
    const reso::ufuk::Frame empty;

    juce::Image one;
    ASSERT_TRUE(soft.renderToImage(empty, 1.0f, one));
    EXPECT_EQ(one.getWidth(), 700);
    EXPECT_EQ(one.getHeight(), 500);
    EXPECT_TRUE(one.getFormat() == juce::Image::ARGB);
    EXPECT_EQ(one.getPixelAt(0, 0).getARGB(), 0xFF0B0C0Eu);       // canvas (12, 48): the border
    EXPECT_EQ(one.getPixelAt(350, 250).getARGB(), 0xFF121315u);
    const auto top = one.getPixelAt(350, 1);
    EXPECT_NEAR(top.getRed(), 0x1A, 1);
    EXPECT_NEAR(top.getGreen(), 0x1B, 1);
    EXPECT_NEAR(top.getBlue(), 0x1F, 1);

    juce::Image two;
    ASSERT_TRUE(soft.renderToImage(empty, 2.0f, two));
    EXPECT_EQ(two.getWidth(), 1400);
    EXPECT_EQ(two.getHeight(), 1000);
    // The border is one canvas unit wide, so at scale 2 it takes two pixels and (1, 1) still
    // belongs to it.
    EXPECT_EQ(two.getPixelAt(1, 1).getARGB(), 0xFF0B0C0Eu);
    EXPECT_EQ(two.getPixelAt(700, 500).getARGB(), 0xFF121315u);

    // 1e-4 would give an image of 0.07 by 0.05 pixels, and 1e9 a width of 7e11, beyond the range
    // of int. A refused scale must leave the caller's image as it was.
    for (float scale : { 0.0f, -1.0f, std::nanf(""), 1e-4f, INFINITY, 1e9f })
    {
        juce::Image untouched(juce::Image::ARGB, 3, 3, true);
        EXPECT_FALSE(soft.renderToImage(empty, scale, untouched)) << scale;
        EXPECT_EQ(untouched.getWidth(), 3) << scale;
    }
}

TEST(SceneRendererSoft, LayerOneTextLiesUnderTheFocusShading)
{
    reso::ufuk::Frame f;
    addItem(f, 1, textItem(100, 100, "8888", 0xFFFFFF, 20.0f));
    addItem(f, 4, rectItem(12, 48, 200, 474, 0x0B0C0E, reso::ufuk::NO_COLOUR, 0.62f));
    SceneRendererSoft soft;
    juce::Image image;
    ASSERT_TRUE(soft.renderToImage(f, 1.0f, image));

    // The loop covers the text's canvas area, shifted by the well's origin (12, 48). White under
    // the shading gives 255 * 0.38 + 11 * 0.62, about 104, so it stays below 110. Text painted
    // over the shading would reach up to 255, and the shaded ground alone stays below 20.
    int brightest = 0;
    for (int y = 100 - 48; y < 125 - 48; ++y)
        for (int x = 100 - 12; x < 150 - 12; ++x)
            brightest = std::max(brightest, (int) image.getPixelAt(x, y).getRed());
    EXPECT_GT(brightest, 0x40) << "the text is painted";
    EXPECT_LT(brightest, 110) << "and darkened by the shading over it: 255 · 0.38 at most";
}
