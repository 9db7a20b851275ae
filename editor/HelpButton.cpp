#include "HelpButton.h"

namespace reso::ui
{
HelpButton::HelpButton() : juce::Button ("Quickstart")
{
    setTooltip ("Quickstart");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // A click would park keyboard focus here, and the framework hands it back
    // here when the window regains focus, away from a text box opened meanwhile.
    setWantsKeyboardFocus (false);
}

const juce::Path& HelpButton::icon()
{
    static const juce::Path path = []
    {
        juce::Path p;
        p.addEllipse (2.0f, 2.0f, 20.0f, 20.0f);
        p.addPath (juce::Drawable::parseSVGPath ("M9.09 9a3 3 0 0 1 5.83 1c0 2-3 3-3 3 M12 17h.01"));
        return p;
    }();
    return path;
}

void HelpButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto box = getLocalBounds().toFloat();
    const auto x = box.getX() + (box.getWidth() - 18.0f) * 0.5f;
    const auto y = box.getY() + (box.getHeight() - 18.0f) * 0.5f;
    g.setColour (juce::Colour (highlighted || down ? 0xFFECECEEu : 0xFFA2A5AEu));
    g.strokePath (icon(),
                  juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::scale (0.75f).translated (x, y));
}
} // namespace reso::ui
