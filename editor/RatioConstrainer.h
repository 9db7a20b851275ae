#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace reso
{
// Keeps the window at 1000 : 560. A drag of the top or bottom edge alone sets
// the width from the height; the edges opposite the dragged ones stay put.
class RatioConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limits,
                      bool stretchingTop, bool stretchingLeft, bool stretchingBottom, bool stretchingRight) override;
};
} // namespace reso
