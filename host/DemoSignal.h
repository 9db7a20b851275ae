#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace kirne::host
{
// The centre frequencies of the ringing resonances in the demo signal.
constexpr std::array<float, 4> demoResonancesHz { 420.0f, 1270.0f, 2950.0f, 5300.0f };

// Six seconds of stereo noise with the resonances above ringing in it and a
// harmonic tone on 110 Hz, at about -12 dBFS peak. The same every time.
juce::AudioBuffer<float> demoSignal (double sampleRate);

// Level in dB of a narrow band around each frequency, averaged over the signal
// from skipSeconds on, both channels together.
std::vector<float> bandLevelsDb (const juce::AudioBuffer<float>& audio, double sampleRate,
                                 const std::vector<float>& frequenciesHz, double skipSeconds);
} // namespace kirne::host
