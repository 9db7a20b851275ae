#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace dravik::ui
{
// The hamburger button that opens the main menu; the owner sets its click action.
class DravikMenuButton : public juce::Button
{
public:
    DravikMenuButton();

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikMenuButton)
};
} // namespace dravik::ui
