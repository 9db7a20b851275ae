#pragma once

#include <juce_graphics/juce_graphics.h>

namespace reso::ui::browser
{
// Areas of the browser's plate in canvas units; every range includes its lower
// bound and excludes its upper one. Each answer is -1 when nothing is hit.
bool onPlate (juce::Point<float> p);
int tabAt (juce::Point<float> p);
int buttonAt (juce::Point<float> p);
int folderAt (juce::Point<float> p, int folderCount);
// The list slot under the point, 0 … 10 (the eleventh only in its upper part).
int slotAt (juce::Point<float> p);
} // namespace reso::ui::browser
