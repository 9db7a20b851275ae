#pragma once

#include "WindowSizing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace reso
{
// Keeps the window at 1000 : 560. A drag of the top or bottom edge alone sets
// the width from the height; the edges opposite the dragged ones stay put. A
// window the host sized to another shape is dragged from the canvas it shows.
class RatioConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limits,
                      bool stretchingTop, bool stretchingLeft, bool stretchingBottom, bool stretchingRight) override;
    void resizeStart() override;
    void resizeEnd() override;

private:
    // A drag proposes the bounds it started from grown by the pointer's travel,
    // while the window follows it; so the letterbox comes off every proposal as
    // it was in the window the drag started from.
    bool dragStarting = false;
    std::optional<sizing::Letterbox> dragLetterbox;
};
} // namespace reso
