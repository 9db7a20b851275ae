/*
 * Checks how the custom resize corner takes the place of an editor's own, and how it paints. The
 * adoption tests build a real editor, let the framework create its corner and compare the editor
 * before and after the swap. The painting tests draw a corner into an off-screen image and look at
 * its painted bounds and single pixels, with and without the custom look and feel.
 */
#include "DravikLookAndFeel.h"
#include "DravikResizeCorner.h"
#include "PaintedArea.h"
#include "SilentProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace dravik::ui
{
namespace
{
using kirne::test::SilentProcessor;

struct Editor : juce::AudioProcessorEditor
{
    explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        addAndMakeVisible (content);
        setSize (400, 300);
    }

    juce::Component content;
};

class Adopt : public ::testing::Test
{
protected:
    // Declared before the editor, which is built on it and must be destroyed first.
    SilentProcessor processor;
    Editor editor { processor };
    juce::ComponentBoundsConstrainer constrainer;
};

TEST_F (Adopt, RefusesAnEditorWithoutACorner)
{
    // The framework makes a corner only when setResizable asks for one, so there is nothing to
    // replace and the content stays the sole child.
    EXPECT_FALSE (DravikResizeCorner::adopt (editor));
    EXPECT_EQ (editor.resizableCorner, nullptr);
    EXPECT_EQ (editor.getNumChildComponents(), 1);
}

TEST_F (Adopt, ReplacesTheCornerInPlaceOnce)
{
    editor.setConstrainer (&constrainer);
    editor.setResizable (true, true);
    ASSERT_NE (editor.resizableCorner, nullptr);
    // Read before the swap, because adopting replaces the object these values come from.
    const auto bounds = editor.resizableCorner->getBounds();
    const auto children = editor.getNumChildComponents();

    ASSERT_TRUE (DravikResizeCorner::adopt (editor));
    auto* corner = dynamic_cast<DravikResizeCorner*> (editor.resizableCorner.get());
    ASSERT_NE (corner, nullptr);
    EXPECT_EQ (corner->getParentComponent(), &editor);
    EXPECT_EQ (corner->getBounds(), bounds);
    EXPECT_TRUE (corner->isVisible());
    EXPECT_TRUE (corner->isAlwaysOnTop());
    EXPECT_EQ (editor.getNumChildComponents(), children); // the framework corner is gone

    // A second call also reports success but must keep the same object, so adopting twice is
    // harmless.
    EXPECT_TRUE (DravikResizeCorner::adopt (editor));
    EXPECT_EQ (editor.resizableCorner.get(), corner);

    juce::Component later;
    editor.addAndMakeVisible (later);
    // The last child is the frontmost. A component added later still goes behind the corner,
    // because the corner is always on top.
    EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), corner);
    editor.removeChildComponent (&later);
}

TEST_F (Adopt, KeepsAHiddenCornerHidden)
{
    editor.setResizable (true, true);
    editor.resizableCorner->setVisible (false);
    // The replacement takes over the old corner's visibility instead of showing itself.
    ASSERT_TRUE (DravikResizeCorner::adopt (editor));
    EXPECT_FALSE (editor.resizableCorner->isVisible());
}

juce::Image paintCorner (int w, int h, juce::LookAndFeel* look = nullptr)
{
    juce::Component target;
    DravikResizeCorner corner (&target, nullptr);
    corner.setLookAndFeel (look);
    corner.setBounds (0, 0, w, h);
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    corner.paint (g);
    corner.setLookAndFeel (nullptr);
    return image;
}

TEST (ResizeCorner, GlyphScalesIntoTheBottomRightSquare)
{
    // The glyph spans 8 … 21 on its 24 grid, plus half the stroke (1/24 of s) on each side.
    struct Case
    {
        int w, h;
        juce::Rectangle<int> painted;
    };

    // At 24 x 24 the glyph runs from 8 - 1 = 7 to 21 + 1 = 22, so 15 pixels. At 48 x 30 the square
    // is 30 wide and starts at x = 18; 7 and 22 scale by 1.25 to 8.75 and 27.5, which touch pixels
    // 8 up to 28, so 20. A side of 7 paints nothing.
    const Case cases[] {
        { 24, 24, { 7, 7, 15, 15 } },
        { 48, 30, { 18 + 8, 8, 20, 20 } },
        { 7, 30, {} },
    };

    for (const auto& c : cases)
    {
        const auto area = paintedArea (paintCorner (c.w, c.h));
        EXPECT_EQ (area, c.painted) << c.w << "x" << c.h;
    }
}

TEST (ResizeCorner, RestsInTheGroundsMidText)
{
    DravikLookAndFeel look;
    look.ground.textMid = juce::Colour (0xFF00FF00);
    const auto image = paintCorner (24, 24, &look);
    EXPECT_EQ (image.getPixelAt (21, 14).getARGB(), 0xFF00FF00u); // on the vertical stroke

    // With no look of its own the corner falls back to a fixed grey.
    const auto plain = paintCorner (24, 24);
    EXPECT_EQ (plain.getPixelAt (21, 14).getARGB(), 0xFF9DA1A9u);

    juce::Component c;
    EXPECT_EQ (DravikResizeCorner::hoverColour (c).getARGB(), 0xFFFF6A1Fu);
    c.setLookAndFeel (&look);
    // Set after the component got the look, so the colour has to be read at each call and not
    // remembered.
    look.setAccent (juce::Colour (0xFFFFBE26));
    EXPECT_EQ (DravikResizeCorner::hoverColour (c).getARGB(), 0xFFFFBE26u);
    c.setLookAndFeel (nullptr);
}
} // namespace
} // namespace dravik::ui
