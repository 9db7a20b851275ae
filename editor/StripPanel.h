#pragma once

#include "TopStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace reso::ui
{
// The band across the top of the canvas: preset folder and name, undo and redo,
// preset stepping, the A/B slots, copy and the settings control. Actions fire on
// the press and go to the editor through onHit.
class StripPanel : public juce::Component
{
public:
    enum Hit : int
    {
        undo,
        redo,
        previous,
        next,
        presetName,
        slotA,
        slotB,
        copy,
        settings
    };

    static constexpr int count = 9;

    StripPanel();

    void setState (const juce::String& folder, const juce::String& name, bool undoAvailable, bool redoAvailable,
                   bool slotBActive, bool browserOpen);
    bool tick();
    int hitAt (juce::Point<float> p) const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void (Hit)> onHit;
    chrome::StripModel model;
    std::array<float, count> hover {}, hoverTarget {}, press {}, pressTarget {};
    int hovered = -1;
    int pressed = -1;
    bool dirty = true;

private:
    void pointAt (int h);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripPanel)
};
} // namespace reso::ui
