/*
 * Checks how the look-and-feel draws and lays out sliders, labels, popup menus and the corner
 * resizer, and how the knob words its centre text. A test hands a widget straight to a draw method
 * with an off-screen image, then looks at single pixels, the bounds of what was painted, or the
 * largest difference from a reference image. Expected sizes often come from the JUCE base class
 * plus a fixed offset. The look lives in the fixture and is built anew for each test, so a colour
 * set in one test cannot reach the next.
 */
#include "DravikKnob.h"
#include "DravikLookAndFeel.h"
#include "DravikResizeCorner.h"
#include "DravikValueChip.h"
#include "Fonts.h"
#include "Ids.h"
#include "InkWidth.h"
#include "PaintedArea.h"
#include "PixelChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dravik::ui
{
namespace
{
const juce::Colour productAccent { 0xFFFFBE26u };

class KitWidgets : public ::testing::Test
{
protected:
    KitWidgets() { look.setAccent (productAccent); }

    // Starts from a fully transparent image, so a pixel with alpha was put there by draw; the
    // painted-area checks depend on that.
    static juce::Image paint (int w, int h, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }

    DravikLookAndFeel look;
    const Ground& gr = look.ground;
};

TEST_F (KitWidgets, AChipShowsItsFadeUnlessPinned)
{
    DravikValueChip chip;
    chip.setText ("-3.0 dB", juce::dontSendNotification);
    chip.setSize (60, 20);
    const auto draw = [&] { return paint (60, 20, [&] (auto& g) { look.drawLabel (g, chip); }); };

    chip.fade = 0.005f;
    EXPECT_TRUE (paintedArea (draw()).isEmpty());
    chip.fade = 0.01f;
    EXPECT_TRUE (paintedArea (draw()).isEmpty());

    // The fade is still 0.01 here, so being pinned is what makes the chip appear, and it then
    // fills its whole bounds.
    chip.pinned = true;
    const auto pinned = draw();
    EXPECT_EQ (paintedArea (pinned), juce::Rectangle<int> (0, 0, 60, 20));
    // Both points lie clear of the text: one low in the left corner shows the plain fill, one in
    // the second pixel row shows the same fill taken 45% towards black.
    EXPECT_TRUE (closeTo (pinned.getPixelAt (3, 17), gr.sunk));
    EXPECT_TRUE (closeTo (pinned.getPixelAt (30, 1), gr.sunk.interpolatedWith (juce::Colours::black, 0.45f), 2));
}

class KitRotary : public KitWidgets
{
protected:
    KitRotary()
    {
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setRange (-24.0, 24.0);
        knob.setValue (-3.0, juce::dontSendNotification);
        knob.kind = DravikKnob::decibels;
        knob.setSize (100, 100);
    }

    // The position is passed in rather than worked out from the slider, so the arc and the
    // slider's own value vary independently; the knob's -3 matters for the text alone.
    juce::Image draw (float pos, juce::Slider& slider)
    {
        return paint (100, 100, [&] (auto& g) { look.drawRotarySlider (g, 0, 0, 100, 100, pos, start, end, slider); });
    }

    // A point on the value arc, halfway round from the start to the given position.
    static juce::Colour onArc (const juce::Image& image, float pos)
    {
        // JUCE measures rotary angles clockwise from the top, hence sine for x and minus cosine
        // for y. For pos 0.6 the angle is -2.4 + 0.3 * 4.8 = -0.96, which at radius 42.5 lands on
        // pixel (15, 25).
        const auto angle = start + 0.5f * pos * (end - start);
        const auto radius = 44.0f - 1.5f;
        return image.getPixelAt ((int) std::floor (50.0f + std::sin (angle) * radius),
                                 (int) std::floor (50.0f - std::cos (angle) * radius));
    }

    static constexpr float start = -2.4f;
    static constexpr float end = 2.4f;
    DravikKnob knob;
};

TEST_F (KitRotary, TheValueArcStartsAfterTheStartAndOnlyWhenEnabled)
{
    // Draws at 0 but samples where an arc to 0.6 would run, so just the background track is there.
    EXPECT_TRUE (closeTo (onArc (draw (0.0f, knob), 0.6f), gr.line, 2));
    EXPECT_TRUE (closeTo (onArc (draw (0.6f, knob), 0.6f), productAccent, 2));

    knob.setEnabled (false);
    EXPECT_TRUE (closeTo (onArc (draw (0.6f, knob), 0.6f), gr.line, 2));
    knob.setEnabled (true);

    knob.getProperties().set (ids::neutralArc(), true);
    EXPECT_TRUE (closeTo (onArc (draw (0.6f, knob), 0.6f), gr.textMid, 2));
}

TEST_F (KitRotary, CentreTextAppearsOnlyAboveAFadeOfOneHundredth)
{
    // The same knob with an empty text isolates what the text adds.
    DravikKnob silent;
    // Without a text box like the other knob, so both are drawn the same way; range and value can
    // stay at their defaults because the position is passed in.
    silent.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    silent.textFromValueFunction = [] (double) { return juce::String(); };

    const auto differs = [&] (float fade)
    {
        knob.centreFade = silent.centreFade = fade;
        return largestDifference (draw (0.4f, knob), draw (0.4f, silent), { 0, 0, 100, 100 }) > 0;
    };

    EXPECT_FALSE (differs (0.0f));
    EXPECT_FALSE (differs (0.01f));
    EXPECT_TRUE (differs (0.02f));
    EXPECT_TRUE (differs (1.0f));

    // With a text box the knob draws as any slider does.
    juce::Slider plain;
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 40, 16);
    knob.centreFade = 1.0f;
    EXPECT_EQ (largestDifference (draw (0.4f, knob), draw (0.4f, plain), { 0, 0, 100, 100 }), 0);
}

TEST_F (KitWidgets, LinearSliderFillsUpToThePositionInTheRoleColour)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setSize (200, 20);
    // The 120 is the thumb's x in pixels, not a slider value, so x 40 falls in the filled part of
    // the track and x 180 in the empty part.
    const auto draw = [&] { return paint (200, 20, [&] (auto& g) { look.drawLinearSlider (g, 0, 0, 200, 20, 120.0f, 0, 0, juce::Slider::LinearHorizontal, slider); }); };

    auto image = draw();
    EXPECT_TRUE (closeTo (image.getPixelAt (40, 10), gr.textMid, 2));
    EXPECT_TRUE (closeTo (image.getPixelAt (180, 10), gr.sunk, 2));

    slider.getProperties().set (ids::accentTrack(), true);
    image = draw();
    EXPECT_TRUE (closeTo (image.getPixelAt (40, 10), productAccent, 2));

    // The thumb: lit from the upper left, darker to the lower right.
    EXPECT_GT (image.getPixelAt (118, 7).getBrightness(), image.getPixelAt (122, 14).getBrightness());
}

TEST_F (KitWidgets, ThePopupRowsKeepTheirColumns)
{
    const auto row = [&] (int width, bool ticked, bool subMenu, const juce::String& detail)
    {
        return paint (width, 26, [&] (auto& g)
                      { look.drawPopupMenuItem (g, { 0, 0, width, 26 }, false, true, false, ticked, subMenu, "Default", detail, nullptr, nullptr); });
    };

    // At 30 wide the label column, which starts at x 36, has no room, so the tick is the only
    // thing painted. It is centred in the 26 high row, 10 above and 10 below. The unticked row
    // confirms that the label adds nothing.
    EXPECT_EQ (paintedArea (row (30, true, false, {})), juce::Rectangle<int> (16, 10, 6, 6));
    EXPECT_TRUE (paintedArea (row (30, false, false, {})).isEmpty());

    // Detail text is drawn only on rows without a sub-menu.
    EXPECT_EQ (largestDifference (row (200, false, true, "Ctrl+D"), row (200, false, true, {}), { 0, 0, 200, 26 }), 0);
    EXPECT_GT (largestDifference (row (200, false, false, "Ctrl+D"), row (200, false, false, {}), { 0, 0, 200, 26 }), 0);

    const auto separator = paint (200, 9, [&] (auto& g) { look.drawPopupMenuItem (g, { 0, 0, 200, 9 }, true, true, false, false, false, {}, {}, nullptr, nullptr); });
    EXPECT_EQ (paintedArea (separator), juce::Rectangle<int> (10, 4, 180, 1));
}

TEST_F (KitWidgets, ThePopupDetailTakesItsInkWidthFromTheText)
{
    look.menuDetail = juce::Colour (0xFF808080u);
    const auto detail = juce::String ("v1.0.3");
    // The label is longer than its column; a short one would leave the gap empty whatever the
    // layout did.
    const auto withDetail = paint (200, 26, [&] (auto& g)
                                   { look.drawPopupMenuItem (g, { 0, 0, 200, 26 }, false, true, false, false, false,
                                                             "A long preset name that would run under the detail", detail, nullptr, nullptr); });

    // r.w = 192, text width 192 - 20 - 18, less the detail's ink width and a gap.
    const auto textRight = 4 + 14 + 18 + (192 - 20 - 18) - (inkWidth (font::make (0, 0, 9.5f, 0.04f), detail) + 12);
    // The detail ends at x 190, so it starts at 190 less its ink width. The label must end at 178
    // less the ink width, which leaves a strip of 12 columns between them.
    const auto detailLeft = 4 + 14 + (192 - 20) - inkWidth (font::make (0, 0, 9.5f, 0.04f), detail);

    for (int x = textRight + 1; x < detailLeft - 1; ++x)
        for (int y = 0; y < 26; ++y)
            EXPECT_EQ (withDetail.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST_F (KitWidgets, PopupSizesBorderAndComboBoxOptions)
{
    int w = 0, h = 0;
    look.getIdealPopupMenuItemSize ("", true, 20, w, h);
    EXPECT_EQ (h, 9);

    int baseW = 0, baseH = 0;
    look.juce::LookAndFeel_V4::getIdealPopupMenuItemSize ("Factory", false, 20, baseW, baseH);
    look.getIdealPopupMenuItemSize ("Factory", false, 20, w, h);
    EXPECT_EQ (w, baseW + 24);
    EXPECT_EQ (h, 26);

    // "label   detail" sizes from ink widths only while a detail colour is set.
    look.getIdealPopupMenuItemSize ("Warm   v2", false, 20, w, h);
    EXPECT_EQ (h, 26);
    // With a detail colour set, text split by three spaces is measured as two parts in two fonts,
    // and the fixed 58 covers everything around them.
    look.menuDetail = juce::Colour (0xFF808080u);
    const auto expected = inkWidth (look.getPopupMenuFont(), "Warm") + inkWidth (font::make (0, 0, 9.5f, 0.04f), "v2") + 58;
    look.getIdealPopupMenuItemSize ("Warm   v2", false, 20, w, h);
    EXPECT_EQ (w, expected);
    EXPECT_EQ (h, 26);
    look.getIdealPopupMenuItemSize ("Warm   v2", false, 30, w, h);
    EXPECT_EQ (h, 30);
    // An empty label before the spaces does not count as a split, so the width falls back to the
    // base result plus 24 although the detail colour is still set.
    look.juce::LookAndFeel_V4::getIdealPopupMenuItemSize ("   v2", false, 20, baseW, baseH);
    look.getIdealPopupMenuItemSize ("   v2", false, 20, w, h);
    EXPECT_EQ (w, baseW + 24);

    EXPECT_EQ (look.getPopupMenuBorderSizeWithOptions (juce::PopupMenu::Options()), 4);
    EXPECT_EQ (look.getPopupMenuBorderSizeWithOptions (juce::PopupMenu::Options().withMinimumWidth (300)), 4);

    // Nested two deep, which shows that the menu's parent is the topmost component and not the
    // box's direct parent.
    juce::Component window, panel;
    juce::ComboBox box;
    juce::Label label;
    window.addChildComponent (panel);
    panel.addChildComponent (box);
    box.addItem ("One", 1);
    box.addItem ("Two", 2);
    // Item 2 is selected, yet the options must carry 0, so the menu is not asked to bring the
    // selected item into view.
    box.setSelectedId (2, juce::dontSendNotification);
    const auto options = look.getOptionsForComboBoxPopupMenu (box, label);
    EXPECT_EQ (options.getParentComponent(), &window);
    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getItemThatMustBeVisible(), 0);
    EXPECT_EQ (options.getStandardItemHeight(), 26);
}

TEST_F (KitWidgets, CornerResizerDrawsTheKitGlyphFromEightPixels)
{
    EXPECT_TRUE (paintedArea (paint (7, 20, [&] (auto& g) { look.drawCornerResizer (g, 7, 20, false, false); })).isEmpty());

    const auto drawn = paint (24, 24, [&] (auto& g) { look.drawCornerResizer (g, 24, 24, false, false); });
    const auto reference = paint (24, 24, [&] (auto& g)
                                  {
                                      g.setColour (gr.textMid);
                                      g.strokePath (DravikResizeCorner::glyph(),
                                                    juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                                  });
    // Two blank images would also show no difference, so this must hold for the comparison to mean
    // anything.
    EXPECT_FALSE (paintedArea (drawn).isEmpty());
    EXPECT_EQ (largestDifference (drawn, reference, { 0, 0, 24, 24 }), 0);

    const auto over = paint (24, 24, [&] (auto& g) { look.drawCornerResizer (g, 24, 24, true, false); });
    EXPECT_TRUE (closeTo (over.getPixelAt (21, 14), productAccent, 2));
}

TEST (DravikKnob, CentreTextByKind)
{
    // The range decides how percent is read: with a maximum of 1 or 1.5 the value is a fraction
    // and is multiplied by 100, with 100 it already is a percentage, so 0.456 and 45.6 both give
    // 46%. Frequencies change to thousands with one decimal from 1000 on. Kind 7, given as a bare
    // number, ends up with the slider's own text, as plain does.
    const struct
    {
        int kind;
        double maximum, value;
        bool unit;
        juce::String text;
    } cases[] {
        { DravikKnob::percent, 1.0, 0.456, false, "46%" },
        { DravikKnob::percent, 1.5, 1.5, false, "150%" },
        { DravikKnob::percent, 100.0, 45.6, false, "46%" },
        { DravikKnob::decibels, 24.0, -3.04, false, "-3.0" },
        { DravikKnob::decibels, 24.0, -3.04, true, "-3.0 dB" },
        { DravikKnob::decibels, 24.0, 6.0, true, "6.0 dB" },
        { DravikKnob::frequency, 20000.0, 440.4, false, "440" },
        { DravikKnob::frequency, 20000.0, 999.4, false, "999" },
        { DravikKnob::frequency, 20000.0, 1000.0, false, "1.0k" },
        { DravikKnob::frequency, 20000.0, 12345.0, false, "12.3k" },
        { DravikKnob::plain, 10.0, 2.5, false, "2.5 x" },
        { 7, 10.0, 2.5, false, "2.5 x" },
    };

    for (const auto& c : cases)
    {
        DravikKnob knob;
        // The range reaches below zero so that negative decibels are not clamped.
        knob.setRange (-c.maximum, c.maximum);
        // The suffix shows up for plain and kind 7; the other kinds build their text without it.
        knob.setNumDecimalPlacesToDisplay (1);
        knob.setTextValueSuffix (" x");
        knob.setValue (c.value, juce::dontSendNotification);
        knob.kind = c.kind;
        knob.unit = c.unit;
        EXPECT_EQ (knob.centreText(), c.text) << c.kind << " " << c.value;
    }
}

TEST (InkWidth, CoversEveryGlyphIncludingSpaces)
{
    const auto font = font::make (1, 0, 13.0f, 0.0f);
    // The width is the rounded advance plus 1, so empty text gives 1 and not 0.
    EXPECT_EQ (inkWidth (font, ""), 1);
    EXPECT_GT (inkWidth (font, "Warm "), inkWidth (font, "Warm"));

    for (const auto* text : { "A", "Warm ", "  lead", "Third-party licenses" })
        EXPECT_EQ (inkWidth (font, text), juce::roundToInt (font.getStringWidthFloat (text)) + 1) << text;
}

TEST_F (KitWidgets, SliderLayoutLeavesAGapUnderATextBoxAboveAKnob)
{
    // shift is how far the top of the knob area moves down while its bottom stays, so the area
    // shrinks by that much. The gap is 6 but no more than the area's height: at 4 high the shift
    // is 4, which leaves an empty area rather than a negative one.
    const struct
    {
        juce::Slider::SliderStyle style;
        juce::Slider::TextEntryBoxPosition box;
        int height, shift;
    } cases[] {
        { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxAbove, 120, 6 },
        { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxAbove, 4, 4 }, // no room for the box; the knob area is 4 high
        { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow, 120, 0 },
        { juce::Slider::LinearHorizontal, juce::Slider::TextBoxAbove, 60, 0 },
    };

    for (const auto& c : cases)
    {
        juce::Slider slider (c.style, c.box);
        slider.setTextBoxStyle (c.box, false, 60, 16);
        slider.setSize (100, c.height);
        const auto framework = look.juce::LookAndFeel_V4::getSliderLayout (slider);
        const auto layout = look.getSliderLayout (slider);

        EXPECT_EQ (layout.textBoxBounds, framework.textBoxBounds);
        EXPECT_EQ (layout.sliderBounds.getY(), framework.sliderBounds.getY() + c.shift) << c.height;
        EXPECT_EQ (layout.sliderBounds.getBottom(), framework.sliderBounds.getBottom()) << c.height;
    }
}

TEST_F (KitWidgets, SliderTextBoxIsAValueChipInTheKitColours)
{
    juce::Slider slider;
    // Two colours used nowhere else in the look make them easy to follow: the slider's text colour
    // goes to the label, its outline colour to the text editor and not to the label.
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xFF112233u));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xFF445566u));
    std::unique_ptr<juce::Label> box (look.createSliderTextBox (slider));

    ASSERT_NE (dynamic_cast<DravikValueChip*> (box.get()), nullptr);
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);

    const std::pair<int, juce::Colour> colours[] {
        { juce::Label::textColourId, juce::Colour (0xFF112233u) },
        { juce::Label::backgroundColourId, juce::Colours::transparentBlack },
        { juce::Label::outlineColourId, juce::Colours::transparentBlack },
        { juce::TextEditor::textColourId, gr.ink },
        { juce::TextEditor::backgroundColourId, gr.sunk },
        { juce::TextEditor::outlineColourId, juce::Colour (0xFF445566u) },
        { juce::TextEditor::highlightColourId, productAccent.withAlpha (0.3f) },
    };

    for (const auto& [id, colour] : colours)
        EXPECT_EQ (box->findColour (id), colour) << std::hex << id;
}

TEST_F (KitWidgets, LabelsAreCapitalisedExceptInsideSliders)
{
    juce::Label label ({}, "Gain reduction");
    label.setSize (140, 20);
    label.setLookAndFeel (&look);

    // Takes colour, border, justification and scale from the label, so just the text and the font
    // can make a difference.
    const auto reference = [&] (const juce::String& text, const juce::Font& font)
    {
        return paint (140, 20, [&] (auto& g)
                      {
                          g.setColour (label.findColour (juce::Label::textColourId));
                          g.setFont (font);
                          const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
                          g.drawFittedText (text, area, label.getJustificationType(), 1, label.getMinimumHorizontalScale());
                      });
    };
    const auto drawn = [&] { return paint (140, 20, [&] (auto& g) { look.drawLabel (g, label); }); };

    EXPECT_EQ (largestDifference (drawn(), reference ("GAIN REDUCTION", label.getFont()), { 0, 0, 140, 20 }), 0);

    juce::Slider slider;
    // The same label is drawn again; having a slider as parent is the one change, and it turns off
    // the capitals and switches the font.
    slider.addChildComponent (label);
    EXPECT_EQ (largestDifference (drawn(), reference ("Gain reduction", font::make (0, 1, 12.0f, 0.0f)), { 0, 0, 140, 20 }), 0);

    slider.removeChildComponent (&label);
    label.setLookAndFeel (nullptr);
}
} // namespace
} // namespace dravik::ui
