/*
 * Paints scrollbars, buttons, toggles, alert boxes and text editor frames from the look's accent
 * and ground. A button is painted in two calls, background first and then text, and both read the
 * same component properties to decide between progress, primary and plain appearance. A change to
 * those conditions has to be made in both calls. Hover and pressed states alter the fill, with
 * pressed taking precedence.
 */
#include "CtaProgress.h"
#include "Drawing.h"
#include "DravikLookAndFeel.h"
#include "Fonts.h"
#include "Ids.h"
#include "SectionFrame.h"

namespace dravik::ui
{
using namespace drawing;

// Only the thumb is painted, using the middle half of the track's thickness: a 12 px wide vertical
// bar gets a 6 px thumb starting 3 px in.
void DravikLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                       bool isMouseOver, bool isMouseDown)
{
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x + width / 4, thumbStartPosition, width / 2, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y + height / 4, thumbSize, height / 2);

    // The framework can pass a thumb size of zero, and a 1 px track halves to zero.
    if (thumb.getWidth() < 1 || thumb.getHeight() < 1)
        return;

    g.setColour (isMouseDown ? ground.textMid : isMouseOver ? ground.textMid.withAlpha (0.7f) : ground.line);
    g.fillRoundedRectangle (thumb.toFloat(), (float) juce::jmin (thumb.getWidth(), thumb.getHeight()) / 2.0f);
}

void DravikLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto box = insetBox (button.getLocalBounds());
    // A missing property reads as -1, meaning no progress. Zero already counts as running, so a
    // job that has just started shows its bar.
    const auto progress = (double) button.getProperties().getWithDefault (ids::progress(), -1.0);

    if (progress >= 0.0)
    {
        paintCtaProgress (g, box, progress, buttonProgressText (button), accent, 0.0f);
        return;
    }

    // Primary buttons return before the toggle state is read, so being toggled does not change
    // their background.
    if ((bool) button.getProperties().getWithDefault (ids::primary(), false))
    {
        const auto fill = shouldDrawButtonAsDown          ? accent.darker (0.15f)
                          : shouldDrawButtonAsHighlighted ? hoverTone (ground, accent, 1.0f)
                                                          : accent;
        g.setColour (fill);
        g.fillRect (box);
        g.setColour (accent.darker (0.25f));
        strokeBox (g, box, 1.0f);
        return;
    }

    const auto on = button.getToggleState();
    // A toggled button takes a 12 percent tint of the accent here, and its thicker accent outline
    // below carries the rest of the signal.
    auto fill = on ? ground.raised.interpolatedWith (accent, 0.12f) : ground.raised;

    if (shouldDrawButtonAsDown)
        fill = fill.darker (0.15f);
    else if (shouldDrawButtonAsHighlighted)
        fill = hoverTone (ground, fill, 1.0f);

    SectionFrame::paintPad (g, box, fill, on ? accent : ground.line, 0.0f, on ? 1.5f : 1.0f, ! on);
}

void DravikLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The background call has already passed the progress text to its painter, so drawing the
    // label as well would put two texts on top of each other.
    if ((double) button.getProperties().getWithDefault (ids::progress(), -1.0) >= 0.0)
        return;

    // If the ground reports that its text tones do not read on the raised fill, the plain label
    // uses the inverse tone instead.
    const auto readsOnRaised = ground.inkLadderReadsOn (ground.raised);
    const auto tone = button.isEnabled() ? ground.textMid : ground.textLow;
    // The order matters: primary wins over toggled, and toggled wins over the plain tones. The
    // enabled state is part of the plain tones.
    const auto colour = (bool) button.getProperties().getWithDefault (ids::primary(), false) ? primaryInk.value_or (ground.base)
                        : button.getToggleState()                                            ? accent
                        : readsOnRaised                                                      ? tone
                                                                                             : inverse (tone);

    g.setFont (font::make (0, 1, 11.0f, 0.06f));
    g.setColour (colour);
    // Leaves 6 px free at each side; the clamp keeps the width from going negative on buttons
    // narrower than 12 px.
    g.drawFittedText (button.getButtonText(), { 6, 0, juce::jmax (button.getWidth() - 12, 0), button.getHeight() },
                      juce::Justification::centred, 1);
}

void DravikLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& toggle,
                                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = (float) toggle.getWidth();
    const auto h = (float) toggle.getHeight();
    const auto d = juce::jmin (h, 16.0f);
    // The switch is at most 16 px high and centred vertically. At that height the track is 28.8 px
    // wide.
    const juce::Rectangle<float> track { 0.0f, h / 2.0f - d / 2.0f, 1.8f * d, d };
    const auto on = toggle.getToggleState();

    auto fill = on ? accent : ground.raised;

    if (shouldDrawButtonAsDown)
        fill = fill.darker (0.15f);
    else if (shouldDrawButtonAsHighlighted)
        fill = hoverTone (ground, fill, 1.0f);

    g.setColour (fill);
    g.fillRoundedRectangle (track, d / 2.0f);
    g.setColour (on ? accent.darker (0.25f) : ground.line);
    // The half pixel inset keeps the 1 px stroke inside the track's edge.
    g.drawRoundedRectangle (track.getX() + 0.5f, track.getY() + 0.5f, track.getWidth() - 1.0f, track.getHeight() - 1.0f,
                            d / 2.0f, 1.0f);

    // Leaves 3 px between knob and track. With a 16 px track the radius is 5 and the centre moves
    // from 8 when off to 20.8 when on; at 6 px or less no knob fits.
    const auto knob = d / 2.0f - 3.0f;

    if (knob > 0.0f)
    {
        const auto cx = on ? 1.8f * d - d / 2.0f : d / 2.0f;
        const auto off = ground.inkLadderReadsOn (ground.raised) ? ground.textLow : inverse (ground.textLow);
        g.setColour (on ? ground.base : off);
        g.fillEllipse (cx - knob, track.getCentreY() - knob, 2.0f * knob, 2.0f * knob);
    }

    if (toggle.getButtonText().isEmpty())
        return;

    // Text starts 6 px after the track, so at 34.8 px for a full-size switch.
    const auto left = 1.8f * d + 6.0f;
    g.setColour (on ? ground.ink : ground.textMid);
    g.setFont (font::make (0, 1, 11.0f, 0.06f));
    g.drawFittedText (toggle.getButtonText(),
                      juce::Rectangle<float> (left, 0.0f, juce::jmax (w - left, 0.0f), h).toNearestInt(),
                      juce::Justification::centredLeft, 1);
}

void DravikLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                      juce::TextLayout& layout)
{
    const auto box = insetBox (alert.getLocalBounds());
    juce::Path plate;
    plate.addRectangle (box);
    // The shadow goes down first so that the panel fill lies over its inner part.
    juce::DropShadow (juce::Colour (0x40000000u), 12, { 0, 4 }).drawForPath (g, plate);

    g.setColour (ground.panel);
    g.fillRect (box);
    g.setColour (ground.line);
    strokeBox (g, box, 1.0f);

    layout.draw (g, textArea.toFloat());
}

juce::Font DravikLookAndFeel::getAlertWindowTitleFont()
{
    return font::make (0, 2, 17.0f, 0.0f);
}

juce::Font DravikLookAndFeel::getAlertWindowMessageFont()
{
    return font::make (1, 0, 13.0f, 0.0f);
}

juce::Font DravikLookAndFeel::getAlertWindowFont()
{
    return font::make (1, 0, 13.0f, 0.0f);
}

void DravikLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Taken from the editor and not from the ground, so an editor with its own background colour
    // is shaded from that colour.
    const auto b = editor.findColour (juce::TextEditor::backgroundColourId);
    g.setGradientFill (juce::ColourGradient::vertical (b.brighter (0.05f), 0.0f, b.darker (0.06f), (float) height));
    g.fillRect (0, 0, width, height);

    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.drawLine (0.0f, 1.0f, (float) width, 1.0f, 1.0f);
}

void DravikLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;

    // Passing true also counts focus held by a child component of the editor.
    g.setColour (editor.hasKeyboardFocus (true) ? accent : ground.line);
    strokeBox (g, insetBox ({ 0, 0, width, height }), 1.0f);
}
} // namespace dravik::ui
