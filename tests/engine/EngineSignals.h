#pragma once

#include "RealFFT.h"
#include "Tuning.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

// Test signals for the channel and stereo engines.
namespace engine_signals
{
constexpr double pi = 3.14159265358979323846;
constexpr double rate = 48000.0;

// The default tuning at another FFT size, as the processor builds one per quality.
inline vesk::Tuning tuningFor(int fftSize)
{
    vesk::Tuning t;
    t.fftSize = fftSize;
    return t;
}

inline std::vector<float> whiteNoise(int n, unsigned seed, float amplitude = 0.25f)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> x((size_t) n);
    for (auto& v : x)
        v = dist(rng);
    return x;
}

// Paul Kellet's pink filter on white noise: about -3 dB per octave.
inline std::vector<float> pinkNoise(int n, unsigned seed, float amplitude = 0.05f)
{
    const auto white = whiteNoise(n, seed, 1.0f);
    std::vector<float> x((size_t) n);
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (int i = 0; i < n; ++i)
    {
        const double w = white[(size_t) i];
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        x[(size_t) i] = (float) ((b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362) * amplitude);
        b6 = w * 0.115926;
    }
    return x;
}

inline void addSine(std::vector<float>& x, double hz, double amplitude, double sampleRate)
{
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += (float) (amplitude * std::sin(2.0 * pi * hz * (double) i / sampleRate));
}

// A peaking biquad (Audio EQ Cookbook) applied in place.
inline void peakingFilter(std::vector<float>& x, double hz, double gainDb, double q, double sampleRate)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * pi * hz / sampleRate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha / a;
    const double b0 = (1.0 + alpha * a) / a0, b1 = -2.0 * std::cos(w0) / a0, b2 = (1.0 - alpha * a) / a0;
    const double a1 = -2.0 * std::cos(w0) / a0, a2 = (1.0 - alpha / a) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (auto& v : x)
    {
        const double in = v;
        const double y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        v = (float) y;
    }
}

// Mean power per bin over hz·2^(-octaves/2) … hz·2^(octaves/2) (at least the
// nearest bin), from Hann-windowed
// frames of 8192 samples starting at `from`, in dB.
inline double bandPowerDb(const std::vector<float>& x, int from, double hz, double octaves, double sampleRate)
{
    const int n = 8192;
    const double lo = hz * std::pow(2.0, -octaves / 2.0), hi = hz * std::pow(2.0, octaves / 2.0);
    // At least the bin nearest to hz, however narrow the band.
    const int nearest = (int) std::lround(hz * n / sampleRate);
    const int kLo = std::min(nearest, (int) std::ceil(lo * n / sampleRate));
    const int kHi = std::max(nearest, (int) std::floor(hi * n / sampleRate));
    vesk::RealFFT fft;
    fft.init(n);
    std::vector<float> frame((size_t) n), re((size_t) n / 2 + 1), im((size_t) n / 2 + 1);
    double total = 0.0;
    int frames = 0;
    for (int start = from; start + n <= (int) x.size(); start += n / 2, ++frames)
    {
        for (int i = 0; i < n; ++i)
            frame[(size_t) i] = x[(size_t) (start + i)] * (float) (0.5 - 0.5 * std::cos(2.0 * pi * i / n));
        fft.forward(frame.data(), re.data(), im.data());
        for (int k = kLo; k <= kHi; ++k)
            total += (double) re[(size_t) k] * re[(size_t) k] + (double) im[(size_t) k] * im[(size_t) k];
    }
    return 10.0 * std::log10(total / std::max(1, frames) / std::max(1, kHi - kLo + 1) + 1e-30);
}
} // namespace engine_signals
