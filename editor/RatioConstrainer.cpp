#include "RatioConstrainer.h"

#include "WindowSizing.h"

#include <cstdlib>

namespace reso
{
void RatioConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                    const juce::Rectangle<int>&, bool stretchingTop, bool stretchingLeft, bool, bool)
{
    int w = bounds.getWidth();
    if (w == previous.getWidth() && std::abs (bounds.getHeight() - sizing::heightFor (w)) >= 2)
        w = (bounds.getHeight() * sizing::maxWidth + sizing::canvasHeight) / sizing::maxHeight;

    w = w < getMinimumWidth() ? getMinimumWidth() : juce::jmin (w, getMaximumWidth());
    const int h = sizing::heightFor (w);
    const int x = stretchingLeft ? previous.getRight() - w : bounds.getX();
    const int y = stretchingTop ? previous.getBottom() - h : bounds.getY();
    bounds = { x, y, w, h };
}
} // namespace reso
