#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace dravik::ui
{
// A text field that keeps keyboard focus from the moment it gains it until it
// loses it the ordinary way. Under a window manager the framework can hand
// focus back to the component that had it before the window last lost focus,
// after this field took it, without telling the field: keys then go to that
// component while the field still looks focused. Focus that moves to another
// component of the same window while the field still holds it is taken back.
class KeptTextEditor : public juce::TextEditor, private juce::FocusChangeListener
{
public:
    KeptTextEditor();
    ~KeptTextEditor() override;

    // Whether the field may take focus back now; when unset, whenever it shows.
    std::function<bool()> keepable;

    // True from the field's focus gain to its focus loss.
    bool holdsFocus() const { return holding; }

protected:
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    bool holding = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeptTextEditor)
};
} // namespace dravik::ui
