/*
 * Renders the about card, the quickstart panel and a sheet of stock widgets into off-screen images
 * and saves them as PNG files for viewing by eye. Each test fills a dark background, draws through
 * a Graphics that ends before the image is read, saves the picture, then checks one or two pixels.
 * Those few checks only catch gross errors such as a wrong accent or a shifted layout; the finer
 * drawing rules are not asserted here. Widget states such as hover and pressed are passed in as
 * arguments, so no mouse or visible window is needed.
 */
#include "Screenshot.h"
#include "DravikAboutWindow.h"
#include "DravikKnob.h"
#include "DravikLookAndFeel.h"
#include "DravikQuickstart.h"
#include "Ids.h"
#include "PixelChecks.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
namespace
{
const juce::Colour productAccent { 0xFFFFBE26u };

juce::Image onBackground (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    // The temporary Graphics is gone at the end of this statement, so the fill is complete before
    // the image is returned.
    juce::Graphics (image).fillAll (juce::Colour (0xFF16171Au));
    return image;
}

TEST (KitScreenshots, AboutCard)
{
    DravikProductInfo info;
    info.name = "Kirne";
    info.tagline = "Resonance suppressor";
    info.accent = productAccent;
    info.version = "1.0.3";
    // The two escaped bytes are the UTF-8 form of a middle dot, hence fromUTF8. The space after
    // them also ends the hex escape, which would otherwise swallow a following hex digit.
    info.formats = juce::String::fromUTF8 ("VST3 \xc2\xb7 AU");
    DravikAboutWindow about { info };

    auto image = onBackground (600, 420);
    {
        juce::Graphics g (image);
        about.paintWindow (g, { 80, 50 }, true);
    }
    kirne::test::saveScreenshot (image, "kit", "about-card.png");

    // Card-local point (220, 255), shifted by the (80, 50) origin the card was painted at.
    EXPECT_TRUE (closeTo (image.getPixelAt (80 + 220, 50 + 255), juce::Colour (0xFF17181Bu)));
}

TEST (KitScreenshots, Quickstart)
{
    // Declared before the quickstart so that it is destroyed after it; the component only refers
    // to the look and does not own it.
    DravikLookAndFeel look;
    look.setAccent (productAccent);
    DravikQuickstart quickstart { "Kirne", productAccent };
    quickstart.setLookAndFeel (&look);
    quickstart.body = juce::StringArray { "The front ridge is your sound now; the past recedes behind it.",
                                          "Each saffron needle is a resonance KIRNE is cutting, in dB.",
                                          "Set DEPTH, shape SENSITIVITY, press DELTA to hear what goes." }
                          .joinIntoString ("\n");
    quickstart.open ({ 0, 0, 600, 300 }, std::nullopt);

    auto image = onBackground (600, 300);
    {
        juce::Graphics g (image);
        // The panel is never put on screen, so a snapshot of its full local bounds stands in for a
        // normal paint.
        g.drawImageAt (quickstart.createComponentSnapshot (quickstart.getLocalBounds()), 0, 0);
    }
    kirne::test::saveScreenshot (image, "kit", "quickstart.png");
    quickstart.setLookAndFeel (nullptr);

    const auto start = quickstart.startButton.getBounds();
    // Four pixels in from the lower left corner lies inside the button but away from its centred
    // caption. The snapshot was drawn at 0, 0, so the button's bounds serve directly as image
    // coordinates.
    EXPECT_TRUE (closeTo (image.getPixelAt (start.getX() + 4, start.getBottom() - 4), productAccent));
}

// The stock widgets in the kit look, each drawn through the look-and-feel into its cell.
class WidgetSheet
{
public:
    WidgetSheet() { look.setAccent (productAccent); }

    // Moves the origin to the cell, so the callback draws in the widget's own coordinates starting
    // at 0, 0. The callback runs before this returns, which lets callers capture locals by
    // reference. The look is attached only for the duration of the call, so a widget may be
    // destroyed before or after the sheet.
    void at (int x, int y, juce::Component& c, const std::function<void (juce::Graphics&)>& draw)
    {
        c.setLookAndFeel (&look);
        juce::Graphics g (image);
        g.setOrigin (x, y);
        draw (g);
        c.setLookAndFeel (nullptr);
    }

    void caption (int x, int y, const juce::String& text)
    {
        juce::Graphics g (image);
        g.setColour (look.ground.textLow);
        g.setFont (look.getPopupMenuFont().withHeight (10.0f));
        g.drawText (text, x, y, 160, 12, juce::Justification::centredLeft);
    }

    DravikLookAndFeel look;
    juce::Image image = onBackground (720, 470);
};

TEST (KitScreenshots, StockWidgetSheet)
{
    WidgetSheet sheet;
    auto& look = sheet.look;

    // The first three rows are the primary button and the rest the plain one; the loop relies on
    // that order to pick the caption START or SKIP, and on there being eight rows.
    const struct
    {
        const char* name;
        bool primary, toggled, enabled, highlighted, down;
    } buttons[] {
        { "primary", true, false, true, false, false },   { "primary hover", true, false, true, true, false },
        { "primary down", true, false, true, false, true }, { "plain", false, false, true, false, false },
        { "plain hover", false, false, true, true, false }, { "plain down", false, false, true, false, true },
        { "plain on", false, true, true, false, false },    { "disabled", false, false, false, false, false },
    };

    for (int i = 0; i < 8; ++i)
    {
        const auto& b = buttons[i];
        juce::TextButton button (i < 3 ? "START" : "SKIP");
        button.setSize (96, 30);
        button.getProperties().set (ids::primary(), b.primary);
        button.setToggleState (b.toggled, juce::dontSendNotification);
        button.setEnabled (b.enabled);
        // Four columns 120 apart and two rows 56 apart: entry 5 lands at x = 20 + 1 × 120 = 140
        // and y = 24 + 1 × 56 = 80.
        const auto x = 20 + (i % 4) * 120;
        const auto y = 24 + (i / 4) * 56;
        sheet.caption (x, y - 14, b.name);
        sheet.at (x, y, button, [&] (auto& g)
                  {
                      look.drawButtonBackground (g, button, {}, b.highlighted, b.down);
                      look.drawButtonText (g, button, b.highlighted, b.down);
                  });
    }

    juce::TextButton progress ("INSTALL");
    progress.setSize (216, 30);
    progress.getProperties().set (ids::progress(), 0.45);
    // The caption is a separate property and is not derived from the fraction, so the two have to
    // be kept in step by hand.
    progress.getProperties().set (ids::progressText(), "INSTALLING 45%");
    sheet.caption (20, 126, "progress");
    sheet.at (20, 140, progress, [&] (auto& g)
              {
                  look.drawButtonBackground (g, progress, {}, false, false);
                  look.drawButtonText (g, progress, false, false);
              });

    for (int i = 0; i < 2; ++i)
    {
        juce::ToggleButton toggle (i == 0 ? "Reduce motion" : "Show hints");
        toggle.setSize (200, 20);
        toggle.setToggleState (i == 1, juce::dontSendNotification);
        sheet.caption (260 + i * 220, 126, i == 0 ? "switch off" : "switch on");
        sheet.at (260 + i * 220, 145, toggle, [&] (auto& g) { look.drawToggleButton (g, toggle, false, false); });
    }

    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    linear.setSize (216, 24);
    linear.getProperties().set (ids::accentTrack(), true);
    sheet.caption (20, 186, "linear slider");
    // The 140 is the thumb's pixel position within the 216 wide track, not a slider value, so the
    // slider's own value plays no part in it.
    sheet.at (20, 200, linear, [&] (auto& g) { look.drawLinearSlider (g, 0, 0, 216, 24, 140.0f, 0, 0, juce::Slider::LinearHorizontal, linear); });

    juce::Slider vertical (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    vertical.setSize (24, 110);
    sheet.caption (20, 240, "vertical");
    sheet.at (30, 256, vertical, [&] (auto& g) { look.drawLinearSlider (g, 0, 0, 24, 110, 40.0f, 0, 0, juce::Slider::LinearVertical, vertical); });

    DravikKnob knob;
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setRange (-24.0, 24.0);
    knob.setValue (-6.0, juce::dontSendNotification);
    knob.kind = DravikKnob::decibels;
    knob.unit = true;
    knob.centreFade = 1.0f;
    knob.setSize (110, 110);
    // Only the start and end angles are taken from here, and the neutral slider below reuses them
    // so both arcs span the same sweep.
    const auto& params = knob.getRotaryParameters();
    sheet.caption (80, 240, "knob with centre text");
    // The proportion is passed by hand and has to match the knob's value: (-6 + 24) / 48 = 0.375.
    sheet.at (80, 256, knob, [&] (auto& g) { look.drawRotarySlider (g, 0, 0, 110, 110, 0.375f, params.startAngleRadians, params.endAngleRadians, knob); });

    juce::Slider neutral (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    neutral.getProperties().set (ids::neutralArc(), true);
    neutral.setSize (110, 110);
    sheet.caption (200, 240, "neutral arc");
    sheet.at (200, 256, neutral, [&] (auto& g) { look.drawRotarySlider (g, 0, 0, 110, 110, 0.7f, params.startAngleRadians, params.endAngleRadians, neutral); });

    juce::ComboBox combo;
    combo.setSize (200, 28);
    sheet.caption (260, 186, "combo box");
    sheet.at (260, 200, combo, [&] (auto& g) { look.drawComboBox (g, 200, 28, false, 0, 0, 0, 0, combo); });

    juce::Component popup;
    popup.setSize (220, 150);
    sheet.caption (340, 240, "popup menu");
    // The component only carries the look and the size; the rows are drawn directly. They stack
    // without gaps from y = 4, 26 high with a 9 high separator, and end at 143 inside the 150 high
    // popup. Between them they show the ticked, highlighted, separator, submenu, inactive and
    // shortcut cases.
    sheet.at (340, 256, popup, [&] (auto& g)
              {
                  look.drawPopupMenuBackground (g, 220, 150);
                  const juce::Colour* none = nullptr;
                  look.drawPopupMenuItem (g, { 4, 4, 212, 26 }, false, true, false, true, false, "Default", "", nullptr, none);
                  look.drawPopupMenuItem (g, { 4, 30, 212, 26 }, false, true, true, false, false, "Warm glue", "Ctrl+W", nullptr, none);
                  look.drawPopupMenuItem (g, { 4, 56, 212, 9 }, true, true, false, false, false, {}, {}, nullptr, none);
                  look.drawPopupMenuItem (g, { 4, 65, 212, 26 }, false, true, false, false, true, "Factory", "", nullptr, none);
                  look.drawPopupMenuItem (g, { 4, 91, 212, 26 }, false, false, false, false, false, "Unavailable", "", nullptr, none);
                  look.drawPopupMenuItem (g, { 4, 117, 212, 26 }, false, true, false, false, false, "User preset", "v2", nullptr, none);
              });

    juce::Component tip;
    tip.setSize (150, 40);
    sheet.caption (580, 240, "tooltip");
    sheet.at (580, 256, tip, [&] (auto& g) { look.drawTooltip (g, "Drag to set the depth", 120, 26); });

    juce::Component corner;
    sheet.caption (580, 310, "resize corner");
    sheet.at (580, 324, corner, [&] (auto& g) { look.drawCornerResizer (g, 24, 24, false, false); });
    // The same corner again with the mouse-over flag set, beside the idle one.
    sheet.at (620, 324, corner, [&] (auto& g) { look.drawCornerResizer (g, 24, 24, true, false); });

    juce::ScrollBar bar (true);
    sheet.caption (580, 360, "scrollbar");
    // The thumb covers 10 to 50 of the 80 pixel track; the hovered bar next to it has its thumb at
    // 30 to 70.
    sheet.at (590, 376, bar, [&] (auto& g) { look.drawScrollbar (g, bar, 0, 0, 10, 80, true, 10, 40, false, false); });
    sheet.at (610, 376, bar, [&] (auto& g) { look.drawScrollbar (g, bar, 0, 0, 10, 80, true, 30, 40, true, false); });

    kirne::test::saveScreenshot (sheet.image, "kit", "widgets.png");

    // Both samples are at button-local (4, 26), clear of outline and caption: first the primary
    // button in column 0, then the plain one in column 3, at x = 20 + 3 × 120.
    EXPECT_TRUE (closeTo (sheet.image.getPixelAt (20 + 4, 24 + 26), productAccent));
    EXPECT_TRUE (closeTo (sheet.image.getPixelAt (20 + 360 + 4, 24 + 26), look.ground.raised));
}
} // namespace
} // namespace dravik::ui
