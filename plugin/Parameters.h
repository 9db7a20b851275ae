#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace reso
{
constexpr float focusMinHz = 20.0f;
constexpr float focusMaxHz = 20000.0f;
// The engine's attack and release scales are 1 at these defaults.
constexpr float kAttackDefaultMs = 40.0f;
constexpr float kReleaseDefaultMs = 220.0f;
constexpr float lowProtectDefaultHz = 250.0f;
// FFT size of each "quality" choice, which is also the reported latency in samples.
constexpr int qualityFft[3] = { 1024, 2048, 4096 };

// "b" + (band + 1) + "_" + key, for the zero-based band index 0 … 4.
juce::String bandId (int band, const char* key);

// The 30 parameters a preset stores, in file order.
const std::vector<juce::String>& soundParamIds();
} // namespace reso
