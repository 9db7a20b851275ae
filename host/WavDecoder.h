#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kirne::host
{
// Sample rates the host renders at.
constexpr juce::uint32 minWavSampleRate = 8000;
constexpr juce::uint32 maxWavSampleRate = 768000;

// Decodes a whole WAV file held in memory: RIFF, or RF64 with its ds64 chunk;
// 8, 16, 24 or 32-bit integer PCM or 32 or 64-bit float; one or two channels.
// Every size the file claims is checked against the bytes it holds, so the
// buffer is never larger than the file allows. Returns an empty text on success,
// else what is wrong with the file.
juce::String decodeWav (const void* data, size_t size, juce::AudioBuffer<float>& buffer, double& sampleRate);
} // namespace kirne::host
