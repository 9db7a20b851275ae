#include "DravikMenuButton.h"

#include "Lucide.h"

namespace dravik::ui
{
DravikMenuButton::DravikMenuButton()
    : juce::Button ("Menu")
{
    setTooltip ("Menu");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // No use for the keyboard; holding focus it would take typing from a text
    // box the window's focus comes back to.
    setWantsKeyboardFocus (false);
}

void DravikMenuButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool lit = highlighted || down || getToggleState();
    g.setColour (lit ? juce::Colour (0xFFECECEEu) : juce::Colour (0xFFA2A5AEu));
    // The 24-unit icon at 0.75 is 18 px, centred.
    const auto dx = (static_cast<float> (getWidth()) - 18.0f) / 2.0f;
    const auto dy = (static_cast<float> (getHeight()) - 18.0f) / 2.0f;
    g.strokePath (lucide::path (lucide::menu),
                  juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::scale (0.75f).translated (dx, dy));
}
} // namespace dravik::ui
