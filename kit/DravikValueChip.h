#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace dravik::ui
{
// The value label of kit sliders: fades in while the pointer is over its
// slider (its parent, watched through nested mouse events).
class DravikValueChip : public juce::Label, private juce::Timer
{
public:
    DravikValueChip();
    ~DravikValueChip() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;

    juce::Component::SafePointer<juce::Component> watched;
    float fade = 0.0f;
    float target = 0.0f;
    bool hovered = false;
    // Drawn at full opacity whatever the fade.
    bool pinned = false;

private:
    void timerCallback() override;
    void moveTo (float newTarget);
    void stopWatching();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikValueChip)
};
} // namespace dravik::ui
