/*
 * Checks the look-and-feel's buttons, progress buttons and switches pixel by pixel. Fixtures hold
 * one look and one widget; a test sets the widget's properties and state, draws it into a fresh
 * transparent image, and compares chosen pixels with colours computed from the palette and the
 * accent. Antialiased text and edges are judged by how far a pixel lies between two expected
 * colours rather than by exact equality. Widget state persists between draws within a test, so
 * table-driven tests set every field they vary on each pass.
 */
#include "DravikLookAndFeel.h"
#include "Ids.h"
#include "PaintedArea.h"
#include "PixelChecks.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
namespace
{
const juce::Colour productAccent { 0xFFFFBE26u };
// Free space on each side of the button, so that a shadow falling outside its bounds is captured
// instead of clipped.
constexpr int margin = 10;

// Buttons drawn by the kit look into an image with room for their shadow.
class KitButtons : public ::testing::Test
{
protected:
    KitButtons()
    {
        look.setAccent (productAccent);
        button.setSize (80, 30);
    }

    // The red passed as the background colour is a marker: the expected colours come from the
    // palette and accent, so a drawing routine that used the argument would fail the fill checks.
    juce::Image draw (bool highlighted, bool down, bool withText)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth() + 2 * margin, button.getHeight() + 2 * margin, true);
        juce::Graphics g (image);
        g.setOrigin (margin, margin);
        look.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);

        if (withText)
            look.drawButtonText (g, button, highlighted, down);

        return image;
    }

    // Takes button-local coordinates and adds the margin, so (0, 0) is the button's top left pixel
    // and y = 30 is the first row below a 30 high button.
    juce::Colour at (const juce::Image& image, int x, int y) const { return image.getPixelAt (x + margin, y + margin); }

    DravikLookAndFeel look;
    juce::TextButton button { "START" };
    // A reference, so it follows later changes to look.ground. It has to stay declared after look,
    // since members are initialised in declaration order.
    const Ground& gr = look.ground;
};

TEST_F (KitButtons, FillOutlineCornersAndShadowByRole)
{
    const auto raised = gr.raised;
    // The toggled fill is the raised colour moved 12% of the way to the accent.
    const auto on = raised.interpolatedWith (productAccent, 0.12f);
    // Pressing darkens the fill but leaves the outline alone. Only buttons that are neither
    // primary nor on cast a shadow, and a disabled one still does.
    const struct
    {
        const char* name;
        bool primary, toggled, enabled, highlighted, down;
        juce::Colour fill, outline;
        bool shadow;
    } cases[] {
        { "primary", true, false, true, false, false, productAccent, productAccent.darker (0.25f), false },
        { "primary pressed", true, false, true, false, true, productAccent.darker (0.15f), productAccent.darker (0.25f), false },
        { "primary hovered", true, false, true, true, false, juce::Colour (0xFFFFCB35u), productAccent.darker (0.25f), false },
        { "plain", false, false, true, false, false, raised, gr.line, true },
        { "plain hovered", false, false, true, true, false, juce::Colour (0xFF32353Du), gr.line, true },
        { "plain pressed", false, false, true, false, true, raised.darker (0.15f), gr.line, true },
        { "plain on", false, true, true, false, false, on, productAccent, false },
        { "disabled", false, false, false, false, false, raised, gr.line, true },
    };

    for (const auto& c : cases)
    {
        button.getProperties().set (ids::primary(), c.primary);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        const auto image = draw (c.highlighted, c.down, false);

        EXPECT_TRUE (closeTo (at (image, 40, 20), c.fill)) << c.name;
        EXPECT_TRUE (closeTo (at (image, 0, 15), c.outline)) << c.name;
        EXPECT_TRUE (closeTo (at (image, 79, 15), c.outline)) << c.name;

        // Square corners: the corner pixel is fully outline.
        EXPECT_TRUE (closeTo (at (image, 0, 0), c.outline)) << c.name;
        EXPECT_TRUE (closeTo (at (image, 79, 29), c.outline)) << c.name;

        // The button's last row is 29, so rows 31 and 32 are outside it and stay fully transparent
        // unless a shadow was drawn.
        EXPECT_EQ (at (image, 40, 31).getAlpha() > 0, c.shadow) << c.name;
        EXPECT_EQ (at (image, 40, 32).getAlpha() > 0, c.shadow) << c.name;
    }
}

TEST_F (KitButtons, TheOnOutlineIsOneAndAHalfPixels)
{
    button.setToggleState (true, juce::dontSendNotification);
    const auto image = draw (false, false, false);
    const auto fill = gr.raised.interpolatedWith (productAccent, 0.12f);

    // Position 0 is the fill and 1 the accent. Column 1 should be a quarter of the way along,
    // which shows the outline reaching partly into it, while column 2 must already be plain fill.
    const auto inner = blendPosition (at (image, 1, 15), fill, productAccent);
    ASSERT_TRUE (inner.has_value());
    EXPECT_NEAR (*inner, 0.25f, 0.05f);
    EXPECT_TRUE (closeTo (at (image, 2, 15), fill));
}

TEST_F (KitButtons, TextIsABlendOfFillAndItsRoleColour)
{
    const auto raised = gr.raised;
    const struct
    {
        const char* name;
        bool primary, toggled, enabled;
        std::optional<juce::Colour> primaryInk;
        juce::Colour fill, text;
    } cases[] {
        { "primary", true, false, true, std::nullopt, productAccent, gr.base },
        { "primary with ink", true, false, true, juce::Colour (0xFF3050F0u), productAccent, juce::Colour (0xFF3050F0u) },
        { "on", false, true, true, std::nullopt, raised.interpolatedWith (productAccent, 0.12f), productAccent },
        { "plain", false, false, true, std::nullopt, raised, gr.textMid },
        { "disabled", false, false, false, std::nullopt, raised, gr.textLow },
    };

    for (const auto& c : cases)
    {
        // Assigned on every pass, including the empty value, so the ink from one row does not
        // carry over into the next.
        look.primaryInk = c.primaryInk;
        button.getProperties().set (ids::primary(), c.primary);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        const auto image = draw (false, false, true);

        auto strongest = 0.0f;

        // The scanned area stays inside the outline. Every pixel in it must lie between fill and
        // text colour, which rules out stray colours, and at least one must be nearly pure text
        // colour, which proves that text was drawn at all.
        for (int y = 4; y < 26; ++y)
            for (int x = 6; x < 74; ++x)
            {
                const auto t = blendPosition (at (image, x, y), c.fill, c.text);
                ASSERT_TRUE (t.has_value()) << c.name << " at " << x << ", " << y;
                strongest = juce::jmax (strongest, *t);
            }

        EXPECT_GT (strongest, 0.9f) << c.name;
    }
}

TEST_F (KitButtons, TextFallsBackToTheInverseWhenInkDoesNotReadOnRaised)
{
    // A light raised colour replaces the palette's own. Because gr refers to the same palette,
    // gr.raised below is this new value.
    look.ground.raised = juce::Colour (0xFFE0E0E0u);
    const auto image = draw (false, false, true);
    // Each channel is subtracted from 255. The casts are needed because the subtraction yields int
    // while the colour constructor takes 8-bit channels.
    const auto inverseMid = juce::Colour ((juce::uint8) (255 - gr.textMid.getRed()), (juce::uint8) (255 - gr.textMid.getGreen()),
                                          (juce::uint8) (255 - gr.textMid.getBlue()));
    auto strongest = 0.0f;

    for (int y = 4; y < 26; ++y)
        for (int x = 6; x < 74; ++x)
            if (auto t = blendPosition (at (image, x, y), gr.raised, inverseMid))
                strongest = juce::jmax (strongest, *t);

    EXPECT_GT (strongest, 0.9f);
}

class KitProgress : public KitButtons
{
protected:
    KitProgress()
    {
        // Runs after the base constructor and replaces its width of 80. With 100 pixels a fraction
        // converts directly to a column, so 0.5 ends the bar at x = 50.
        button.setSize (100, 30);
        button.getProperties().set (ids::progressText(), "INSTALLING PRESETS");
    }

    // The unfilled part is a dark base moved 30% of the way to the accent.
    juce::Colour track() const { return juce::Colour (0xFF26282Eu).interpolatedWith (productAccent, 0.3f); }
};

TEST_F (KitProgress, HalfwayTheCaptionIsDarkOnTheBarAndAccentOnTheTrack)
{
    button.getProperties().set (ids::progress(), 0.5);
    const auto image = draw (false, false, true);
    const juce::Colour dark { 0xFF17181Bu };

    // Row 3 is above the caption, so these two samples see the bare bar and the bare track.
    EXPECT_TRUE (closeTo (at (image, 10, 3), productAccent));
    EXPECT_TRUE (closeTo (at (image, 90, 3), track()));
    EXPECT_TRUE (closeTo (at (image, 0, 15), productAccent.darker (0.25f)));

    auto darkest = 0.0f, brightest = 0.0f;

    for (int y = 3; y < 27; ++y)
    {
        // The caption runs across the end of the bar and changes colour there, so each side is
        // checked against its own pair of colours. Columns 49 and 50, next to the boundary, are
        // skipped because they may mix both sides.
        for (int x = 2; x < 49; ++x)
        {
            const auto t = blendPosition (at (image, x, y), productAccent, dark);
            ASSERT_TRUE (t.has_value()) << x << ", " << y;
            darkest = juce::jmax (darkest, *t);
        }

        for (int x = 51; x < 98; ++x)
        {
            const auto t = blendPosition (at (image, x, y), track(), productAccent);
            ASSERT_TRUE (t.has_value()) << x << ", " << y;
            brightest = juce::jmax (brightest, *t);
        }
    }

    EXPECT_GT (darkest, 0.9f);
    EXPECT_GT (brightest, 0.9f);
}

TEST_F (KitProgress, ReplacesTheButtonTextAndClampsItsFraction)
{
    button.getProperties().set (ids::progress(), 0.5);
    // Draws the text step alone. An empty result shows that the progress caption comes from the
    // background step and that the normal button text is suppressed.
    juce::Image text (juce::Image::ARGB, 100, 30, true);
    {
        juce::Graphics g (text);
        look.drawButtonText (g, button, false, false);
    }
    EXPECT_TRUE (paintedArea (text).isEmpty());

    // A fraction of 1.7 must act as 1.0: the bar then reaches the far corner, where an unfilled
    // track would show otherwise.
    button.getProperties().set (ids::progress(), 1.7);
    const auto full = draw (false, false, false);
    EXPECT_TRUE (closeTo (at (full, 3, 3), productAccent));
    EXPECT_TRUE (closeTo (at (full, 96, 26), productAccent));
}

TEST_F (KitProgress, NegativeOrMissingDrawsTheNormalButton)
{
    // Only the caption property is set at this point, which is not enough to turn on the progress
    // display.
    const auto normal = draw (false, false, true);
    EXPECT_TRUE (closeTo (at (normal, 3, 20), gr.raised));

    button.getProperties().set (ids::progress(), -0.2);
    // The whole image is compared, margin included, so the shadow has to match as well.
    EXPECT_EQ (largestDifference (draw (false, false, true), normal, normal.getBounds()), 0);
}

class KitSwitch : public ::testing::Test
{
protected:
    KitSwitch() { look.setAccent (productAccent); }

    // Resizes and toggles the shared widget, which keeps that state afterwards. There is no
    // margin, so image and widget coordinates are the same.
    juce::Image draw (int height, bool on)
    {
        toggle.setSize (100, height);
        toggle.setToggleState (on, juce::dontSendNotification);
        juce::Image image (juce::Image::ARGB, 100, height, true);
        juce::Graphics g (image);
        look.drawToggleButton (g, toggle, false, false);
        return image;
    }

    DravikLookAndFeel look;
    juce::ToggleButton toggle;
};

TEST_F (KitSwitch, TrackAndKnobFollowTheHeight)
{
    const auto& gr = look.ground;
    // The track is as high as the widget up to 16, centred, and 1.8 times as wide as high. At
    // height 20 that gives 16 high at y = 2 and 28.8 wide, painted over 29 columns. The knob's
    // centre sits half a track height from either end: 16 / 2 = 8 when off and 28.8 - 8 = 20.8
    // when on.
    const struct
    {
        int height;
        juce::Rectangle<int> track;
        int knobRadius;
        float knobY, offX, onX;
    } cases[] {
        { 20, { 0, 2, 29, 16 }, 5, 10.0f, 8.0f, 20.8f },
        { 10, { 0, 0, 18, 10 }, 2, 5.0f, 5.0f, 13.0f },
    };

    for (const auto& c : cases)
    {
        for (const auto on : { false, true })
        {
            const auto image = draw (c.height, on);
            const auto knob = on ? gr.base : gr.textLow;
            const auto cx = on ? c.onX : c.offX;
            // The toggle has no text yet, so the painted area is exactly the track.
            EXPECT_EQ (paintedArea (image), c.track) << c.height;

            // Pixels that are wholly knob, along the row through its centre.
            const auto row = (int) c.knobY;
            int first = -1, last = -1;

            for (int x = 0; x < 40; ++x)
                if (closeTo (image.getPixelAt (x, row), knob, 2))
                    last = x, first = first < 0 ? x : first;

            ASSERT_GE (first, 0) << c.height << (on ? " on" : " off");
            // Adding 1 turns inclusive pixel indices into edges: pixels 3 to 12 cover 3 to 13,
            // centred on 8. The tolerances here and below allow for the knob's blended edge
            // pixels, which do not count as wholly knob.
            EXPECT_NEAR ((float) (first + last + 1) / 2.0f, cx, 1.0f) << c.height << (on ? " on" : " off");
            EXPECT_NEAR (last - first + 1, 2 * c.knobRadius, 2) << c.height << (on ? " on" : " off");

            const auto trackFill = on ? productAccent : gr.raised;
            // Three pixels past the knob's edge on the side with free track: 8 + 5 + 3 = 16 when
            // off and 20.8 - 5 - 3 = 12.8 when on, at height 20.
            const auto beside = on ? cx - (float) c.knobRadius - 3.0f : cx + (float) c.knobRadius + 3.0f;
            EXPECT_TRUE (closeTo (image.getPixelAt ((int) beside, row), trackFill, 2)) << c.height;
        }
    }
}

TEST_F (KitSwitch, TextSitsRightOfTheTrack)
{
    const auto bare = draw (20, false);
    toggle.setButtonText ("REDUCE MOTION");
    const auto withText = draw (20, false);

    // Starts one past the last column, so if no text is drawn the upper bound below fails.
    auto firstChange = 100;

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            if (withText.getPixelAt (x, y) != bare.getPixelAt (x, y))
                firstChange = juce::jmin (firstChange, x);

    EXPECT_GE (firstChange, 35); // 1.8 × 16 + 6, rounded
    EXPECT_LE (firstChange, 38);
}
} // namespace
} // namespace dravik::ui
