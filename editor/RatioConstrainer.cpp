/*
 * Corrects each proposed size to the canvas ratio and the size limits. resizeStart only arms a
 * flag; the first checkBounds after it records the letterbox, which serves every later proposal
 * until resizeEnd clears it.
 */
#include "RatioConstrainer.h"

#include <cstdlib>

namespace reso
{
void RatioConstrainer::resizeStart()
{
    dragStarting = true;
}

void RatioConstrainer::resizeEnd()
{
    dragStarting = false;
    dragLetterbox.reset();
}

void RatioConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                    const juce::Rectangle<int>&, bool stretchingTop, bool stretchingLeft, bool, bool)
{
    const auto shown = sizing::letterboxOf (previous.getWidth(), previous.getHeight());
    if (dragStarting)
    {
        dragLetterbox = shown;
        dragStarting = false;
    }
    const auto box = dragLetterbox.value_or (shown);

    const int previousWidth = previous.getWidth() - shown.width;
    const int proposedHeight = bounds.getHeight() - box.height;
    int w = bounds.getWidth() - box.width;
    // An unchanged width with a height 2 or more pixels off the ratio means only the height was
    // dragged, so the width follows it. A difference of 1 is taken as rounding.
    if (w == previousWidth && std::abs (proposedHeight - sizing::heightFor (w)) >= 2)
        w = (proposedHeight * sizing::maxWidth + sizing::canvasHeight) / sizing::maxHeight;

    w = w < getMinimumWidth() ? getMinimumWidth() : juce::jmin (w, getMaximumWidth());
    const int h = sizing::heightFor (w);
    const int x = stretchingLeft ? previous.getRight() - w : bounds.getX();
    const int y = stretchingTop ? previous.getBottom() - h : bounds.getY();
    bounds = { x, y, w, h };
}
} // namespace reso
