#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace dravik::ui
{
// Reports a mouse press in a component's window outside the component's
// bounds on the screen, while watching. It sees the press after the pressed
// component has handled it, whether or not anything takes keyboard focus on it.
class OutsidePress : private juce::MouseListener
{
public:
    explicit OutsidePress (juce::Component& watched);
    ~OutsidePress() override;

    void watch();
    void stop();

    std::function<void()> onPress;

private:
    void mouseDown (const juce::MouseEvent& e) override;

    juce::Component& component;
    bool watching = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutsidePress)
};
} // namespace dravik::ui
