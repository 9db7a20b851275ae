/*
 * Makes the built-in test signal and measures band levels, so that the lowering of its resonances
 * can be put in numbers. demoSignal adds up broadband noise, four noise-driven resonators and a
 * harmonic tone, sample by sample. bandLevelsDb adds up the power of overlapping windowed spectra
 * and reads a few bins around each frequency asked for.
 */
#include "DemoSignal.h"

#include "RealFFT.h"

#include <cmath>
#include <random>

namespace kirne::host
{
juce::AudioBuffer<float> demoSignal (double sampleRate)
{
    const int length = (int) (6.0 * sampleRate);
    juce::AudioBuffer<float> audio (2, length);
    // One generator serves both channels in turn, so their noise differs. The samples depend on
    // the order of the draws: one more draw anywhere changes all that follow.
    std::mt19937 random (20261216);
    std::normal_distribution<float> gauss (0.0f, 1.0f);
    const double twoPi = 2.0 * juce::MathConstants<double>::pi;

    for (int ch = 0; ch < 2; ++ch)
    {
        // Two-pole resonators a few hertz wide, driven by their own noise, ring on.
        struct Resonator
        {
            double a1 = 0, a2 = 0, y1 = 0, y2 = 0, gain = 0;
        };
        std::array<Resonator, demoResonancesHz.size()> resonators;
        for (size_t r = 0; r < resonators.size(); ++r)
        {
            // The pole radius sets a bandwidth of about 6 Hz. At 48 kHz it is 1 - 18.85 / 48000,
            // about 0.9996; it has to stay below 1 or the resonator would grow without end.
            const double radius = 1.0 - juce::MathConstants<double>::pi * 6.0 / sampleRate;
            resonators[r].a1 = 2.0 * radius * std::cos (twoPi * demoResonancesHz[r] / sampleRate);
            resonators[r].a2 = -radius * radius;
            resonators[r].gain = 0.004 * (1.0 - radius);
        }

        auto* out = audio.getWritePointer (ch);
        for (int i = 0; i < length; ++i)
        {
            double x = 0.02 * gauss (random);
            for (auto& res : resonators)
            {
                const double y = res.gain * 60.0 * gauss (random) + res.a1 * res.y1 + res.a2 * res.y2;
                res.y2 = res.y1;
                res.y1 = y;
                x += y;
            }
            // Harmonics from 110 to 880 Hz, falling as 1/k; the phase depends on the channel, so
            // left and right are not alike.
            for (int k = 1; k <= 8; ++k)
                x += 0.03 / k * std::sin (twoPi * 110.0 * k * i / sampleRate + 0.3 * k * (ch + 1));
            out[i] = (float) x;
        }
    }
    return audio;
}

std::vector<float> bandLevelsDb (const juce::AudioBuffer<float>& audio, double sampleRate,
                                 const std::vector<float>& frequenciesHz, double skipSeconds)
{
    constexpr int n = 8192;
    vesk::RealFFT fft;
    fft.init (n);
    std::vector<float> frame (n), re (n / 2 + 1), im (n / 2 + 1), power (n / 2 + 1, 0.0f);

    // Frames overlap by half, and those that would run past the end are left out. Power is summed
    // over frames and channels without dividing by their number, so levels compare directly only
    // between signals of the same rate, length and skip.
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int start = (int) (skipSeconds * sampleRate); start + n <= audio.getNumSamples(); start += n / 2)
        {
            for (int i = 0; i < n; ++i)
                frame[(size_t) i] = audio.getSample (ch, start + i)
                                  * (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / n));
            fft.forward (frame.data(), re.data(), im.data());
            for (size_t k = 0; k < power.size(); ++k)
                power[k] += re[k] * re[k] + im[k] * im[k];
        }

    std::vector<float> levels;
    for (float hz : frequenciesHz)
    {
        // The nearest bin: 1270 Hz at 48 kHz is 1270 * 8192 / 48000 = 216.7, so 217, and bins 214
        // to 220 are summed, about 41 Hz in all.
        const int centre = (int) std::lround (hz * n / sampleRate);
        // Keeps the logarithm finite: silence, or a signal too short for one frame, reads as -200
        // dB.
        double sum = 1e-20;
        for (int k = std::max (0, centre - 3); k <= std::min (n / 2, centre + 3); ++k)
            sum += power[(size_t) k];
        levels.push_back ((float) (10.0 * std::log10 (sum)));
    }
    return levels;
}
} // namespace kirne::host
