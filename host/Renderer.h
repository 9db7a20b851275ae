#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kirne::host
{
// Sets the buses for the channel count and prepares, as the host does before playing.
// Returns an empty text on success, else the error.
juce::String preparePlugin (juce::AudioProcessor& processor, int channels, double sampleRate, int blockSize);

// Latencies above this are taken as this much.
constexpr int maxLatency = 1 << 16;

// Runs input through a prepared processor in host-sized blocks, each under the
// processor's callback lock, and writes output of the same length with the
// reported latency taken off the front.
void renderPrepared (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input, int blockSize,
                     juce::AudioBuffer<float>& output);
// The latency after one block of silence, which is when every format has reported it.
int settledLatency (juce::AudioProcessor& processor, int channels, int blockSize);
} // namespace kirne::host
