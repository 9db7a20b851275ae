#pragma once

#include <juce_graphics/juce_graphics.h>

namespace reso::chrome
{
// The settings gear in a 16 × 16 box: an eight-toothed rim around a hole (even-odd).
juce::Path gearPath();
} // namespace reso::chrome
