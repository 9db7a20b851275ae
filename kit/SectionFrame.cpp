/*
 * Draws two kinds of plate, a rounded pad and a square overlay, both from back to front: shadow,
 * fill, then outline, so that each layer covers the one before.
 */
#include "SectionFrame.h"

namespace dravik::ui
{
void SectionFrame::paintPad (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour fill, juce::Colour outline,
                             float radius, float thickness, bool raised)
{
    juce::Path pad;
    pad.addRoundedRectangle (r, radius);

    if (raised)
        juce::DropShadow (juce::Colour (0x40000000u), 4, { 0, 1 }).drawForPath (g, pad);

    g.setColour (fill);
    g.fillPath (pad);

    if (raised)
    {
        // The light line is inset by 1 on the left, right and top; a pad narrower than 2 gets
        // width 0, not a negative one.
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.fillRect (juce::Rectangle<float> (r.getX() + 1.0f, r.getY() + 1.0f, juce::jmax (r.getWidth() - 2.0f, 0.0f), 1.0f));
    }

    g.setColour (outline);
    g.strokePath (pad, juce::PathStrokeType (thickness));
}

void SectionFrame::paintOverlay (juce::Graphics& g, juce::Rectangle<float> r, const Ground& ground)
{
    juce::Path plate;
    plate.addRectangle (r);
    juce::DropShadow (juce::Colour (0x40000000u), 10, { 0, 3 }).drawForPath (g, plate);

    g.setColour (ground.panelHigh);
    g.fillRect (r);
    g.setColour (ground.line);
    g.drawRect (r, 1.0f);
}
} // namespace dravik::ui
