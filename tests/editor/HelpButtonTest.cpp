/*
 * Calls the button's paintButton() directly on a transparent image, with no window, and judges the
 * result by its pixels. paintHelp() supplies the image and the painted area to both tests: one
 * checks where the icon lies and saves a picture of it, the other compares the ring's brightness
 * with and without highlight and reads the button's name, tooltip and cursor.
 */
#include "HelpButton.h"

#include "Screenshot.h"

#include <gtest/gtest.h>

namespace kirne::test
{
namespace
{
// The painted pixels' bounding box, and the image.
struct Painted
{
    juce::Image image;
    juce::Rectangle<int> box;
};

Painted paintHelp (bool highlighted)
{
    reso::ui::HelpButton button;
    button.setBounds (0, 0, 26, 24);
    Painted out { juce::Image (juce::Image::ARGB, 26, 24, true), {} };
    {
        juce::Graphics g (out.image);
        button.paintButton (g, highlighted, false);
    }
    // A pixel counts as painted at any alpha above 0, so antialiased edges widen the box. If
    // nothing is painted the box stays empty at 0, 0, which lies outside the icon box and fails
    // the test.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 26; ++x)
            if (out.image.getPixelAt (x, y).getAlpha() > 0)
                out.box = out.box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                            : out.box.getUnion ({ x, y, 1, 1 });
    return out;
}

TEST (HelpButton, IconSitsCentredInItsEighteenUnitBox)
{
    const auto painted = paintHelp (false);
    const juce::Rectangle<int> iconBox (4, 3, 18, 18);
    EXPECT_TRUE (iconBox.contains (painted.box)) << painted.box.toString();
    // The ring (radius 7.5 around 13, 12) reaches within a unit of the box's sides.
    EXPECT_LE (painted.box.getX(), 5);
    // getRight() is one past the last painted column: the ring ends at 20.5, inside column 20,
    // which gives 21.
    EXPECT_GE (painted.box.getRight(), 21);

    juce::Image shown (juce::Image::RGB, 104, 48, true);
    {
        juce::Graphics g (shown);
        g.fillAll (juce::Colour (0xFF16171Au));
        g.drawImageTransformed (painted.image, juce::AffineTransform::scale (2.0f));
        g.drawImageTransformed (paintHelp (true).image, juce::AffineTransform::scale (2.0f).translated (52.0f, 0.0f));
    }
    saveScreenshot (shown, "editor", "help-button.png");
}

TEST (HelpButton, ColourLightsWhenHighlighted)
{
    // Column 5 crosses the ring's left edge at 5.5. The most opaque pixel there is taken, as
    // fainter ones are mostly antialiasing.
    const auto ring = [] (bool on)
    {
        const auto painted = paintHelp (on);
        juce::Colour brightest;
        for (int y = 0; y < 24; ++y)
            if (painted.image.getPixelAt (5, y).getAlpha() > brightest.getAlpha())
                brightest = painted.image.getPixelAt (5, y);
        return brightest;
    };
    EXPECT_GT (ring (true).getBrightness(), ring (false).getBrightness());

    reso::ui::HelpButton button;
    EXPECT_EQ (button.getName(), "Quickstart");
    EXPECT_EQ (button.getTooltip(), "Quickstart");
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}
} // namespace
} // namespace kirne::test
