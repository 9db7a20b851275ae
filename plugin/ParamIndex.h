#pragma once

#include <juce_core/juce_core.h>

namespace reso::param
{
// Positions in the parameter layout, which is also the order of the processor's
// cached raw values.
enum Index : int
{
    depth,
    sharpness,
    selectivity,
    focusLow,
    focusHigh,
    mix,
    delta,
    bypass,
    attack,
    release,
    mode,
    stereo,
    quality,
    trim,
    firstBand, // four per band: type, freq, gain, q
    lowProtect = firstBand + 20,
    count
};

// The identifier at a layout position.
juce::String idAt (int index);
} // namespace reso::param
