/*
 * Keeps the framework's colour table in step with the kit's accent and ground, and lets any widget
 * fetch those two values. Construction and a change of accent both end in applyScheme, which
 * copies colours into the table by id. The copies do not follow the fields, so code that writes
 * accent or ground directly has to run the scheme again.
 */
#include "DravikLookAndFeel.h"

namespace dravik::ui
{
DravikLookAndFeel::DravikLookAndFeel()
{
    applyScheme();
}

DravikLookAndFeel::~DravikLookAndFeel() = default;

// Recolours the table but repaints nothing, so components already on screen show the new accent at
// their next paint.
void DravikLookAndFeel::setAccent (juce::Colour newAccent)
{
    accent = newAccent;
    applyScheme();
}

void DravikLookAndFeel::applyScheme()
{
    using namespace juce;
    const auto& gr = ground;
    const auto none = Colours::transparentBlack;

    setColour (ResizableWindow::backgroundColourId, gr.base);
    setColour (Label::textColourId, gr.textMid);
    setColour (ComboBox::backgroundColourId, gr.raised);
    setColour (ComboBox::textColourId, gr.ink);
    setColour (ComboBox::outlineColourId, gr.line);
    setColour (ComboBox::arrowColourId, gr.textMid);
    setColour (ComboBox::buttonColourId, gr.raised);
    setColour (ComboBox::focusedOutlineColourId, accent);
    // The popup body is painted by the drawing override, not from this colour.
    setColour (PopupMenu::backgroundColourId, gr.panel.withAlpha ((uint8) 0));
    setColour (PopupMenu::textColourId, gr.ink);
    setColour (PopupMenu::headerTextColourId, gr.textMid);
    setColour (PopupMenu::highlightedBackgroundColourId, accent);
    setColour (PopupMenu::highlightedTextColourId, gr.base);
    setColour (TextEditor::backgroundColourId, gr.raised);
    setColour (TextEditor::textColourId, gr.ink);
    setColour (TextEditor::outlineColourId, gr.line);
    setColour (TextEditor::focusedOutlineColourId, accent);
    setColour (TextEditor::highlightColourId, accent.withAlpha (0.3f));
    setColour (TextEditor::highlightedTextColourId, gr.ink);
    setColour (CaretComponent::caretColourId, accent);
    setColour (TextButton::buttonColourId, gr.raised);
    setColour (TextButton::buttonOnColourId, accent);
    setColour (TextButton::textColourOffId, gr.textMid);
    setColour (TextButton::textColourOnId, gr.base);
    setColour (ToggleButton::textColourId, gr.textMid);
    setColour (ToggleButton::tickColourId, accent);
    setColour (Slider::rotarySliderFillColourId, accent);
    setColour (Slider::rotarySliderOutlineColourId, gr.line);
    setColour (Slider::trackColourId, accent);
    setColour (Slider::backgroundColourId, gr.line);
    setColour (Slider::thumbColourId, gr.ink);
    setColour (Slider::textBoxTextColourId, gr.ink);
    setColour (Slider::textBoxBackgroundColourId, none);
    setColour (Slider::textBoxOutlineColourId, none);
    setColour (ScrollBar::thumbColourId, gr.line);
    setColour (AlertWindow::backgroundColourId, gr.panel);
    setColour (AlertWindow::textColourId, gr.ink);
    setColour (AlertWindow::outlineColourId, gr.line);
    setColour (TooltipWindow::backgroundColourId, gr.sunk);
    setColour (TooltipWindow::textColourId, gr.ink);
    setColour (TooltipWindow::outlineColourId, gr.line);
}

// The component's own look is searched for through its parents by the framework. The result is a
// copy, so a widget that keeps it across an accent change goes on painting the old one.
KitLook kitLook (const juce::Component& component)
{
    if (auto* look = dynamic_cast<const DravikLookAndFeel*> (&component.getLookAndFeel()))
        return { look->accent, look->ground };

    // Same values as the class's initial accent and ground. Change them together, or widgets under
    // another look drift away from the kit.
    return { juce::Colour (0xFFFF6A1Fu), ground::specV1 };
}
} // namespace dravik::ui
