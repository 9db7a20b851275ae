#pragma once

#include "Ground.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace dravik::ui
{
// The kit look: one accent and one ground mapped onto the framework's colours.
class DravikLookAndFeel : public juce::LookAndFeel_V4
{
public:
    DravikLookAndFeel();
    ~DravikLookAndFeel() override;

    void setAccent (juce::Colour newAccent);
    void applyScheme();

    juce::Colour accent { 0xFFFF6A1Fu };
    std::optional<juce::Colour> primaryInk;
    Ground ground = ground::specV1;
    juce::Colour menuDetail;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikLookAndFeel)
};

// The palette a kit widget paints with: its look-and-feel's when that is the
// kit look, otherwise the kit's defaults.
struct KitLook
{
    juce::Colour accent;
    Ground ground;
};

KitLook kitLook (const juce::Component& component);
} // namespace dravik::ui
