#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kirne::host
{
// The largest WAV file the host reads.
constexpr juce::int64 maxWavFileBytes = juce::int64 (256) << 20;

// Reads a WAV file whole. Returns an empty text on success, else the error.
juce::String readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate);

// Writes 32-bit float WAV through a temporary sibling and a rename, so the target
// is either the complete new file or untouched.
juce::String writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
} // namespace kirne::host
