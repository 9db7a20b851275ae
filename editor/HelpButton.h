#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace reso::ui
{
// The round question mark beside the menu button; its click opens the quickstart card.
class HelpButton : public juce::Button
{
public:
    HelpButton();

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    // The 24-unit icon, built on first use and kept for the process.
    static const juce::Path& icon();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpButton)
};
} // namespace reso::ui
