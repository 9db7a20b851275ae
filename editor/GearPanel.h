#pragma once

#include "Face.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace reso
{
class ViziVidudodiv;
}

namespace reso::ui
{
// The settings popover under the strip. It covers the whole canvas while
// open, so a press anywhere outside its plate closes it.
class GearPanel : public juce::Component
{
public:
    struct Entry
    {
        int kind = 0; // 0 item, 2 separator, 3 information line
        juce::String label;
        int id = 0;
        bool enabled = false;
        juce::Rectangle<float> rectangle;
    };

    explicit GearPanel (ViziVidudodiv& p);

    void open();
    void rebuild();
    // The plate and its rows as a draw list.
    chrome::Face face() const;

    // The preset field, the settings control and the help and menu buttons
    // stay reachable through the panel, so the overlays can be swapped or closed.
    bool hitTest (int x, int y) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    std::function<void()> onSaveAs;
    std::function<void()> onDelete;
    std::function<void()> onQuickstart;
    std::function<void()> onClose;
    ViziVidudodiv& processor;
    std::vector<Entry> entries;
    juce::Rectangle<float> plate;
    int hovered = -1;

private:
    int itemAt (juce::Point<float> p) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GearPanel)
};
} // namespace reso::ui
