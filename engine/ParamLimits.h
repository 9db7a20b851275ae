#pragma once

#include "Records.h"

namespace vesk
{
// The sample rates the engine runs at. Outside them (0, negative, not finite or
// absurd, as some hosts send while scanning) prepare leaves the engine inactive.
constexpr double minSampleRate = 1000.0;
constexpr double maxSampleRate = 1.0e6;
bool isUsableSampleRate(double sampleRate);

// The control values with every field limited to its range; a field that is not
// finite takes its default, so no value can poison the engine's smoothed state.
StereoParams limitedParams(const StereoParams& p);
} // namespace vesk
