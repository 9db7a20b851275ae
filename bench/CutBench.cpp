/*
 * Times an envelope path's analysis and a gain shaper's update with its merge, each at three
 * transform sizes. Both feed the path the same synthetic spectrum for a given size. The shaper
 * case runs the path once before its loop, because update and merge read the curves and bin limits
 * that analysis leaves in it.
 */
#include "EnvelopePath.h"
#include "GainShaper.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
// A noisy spectrum with a slope and a few broad bumps, in dB of the unscaled transform.
std::vector<float> musicLikeSpectrum(int n, double rate)
{
    // The fixed seed gives the same spectrum on every run, so timings can be compared.
    std::mt19937 rng(7);
    std::normal_distribution<float> jitter(0.0f, 3.0f);
    const int bins = n / 2 + 1;
    std::vector<float> s((size_t) bins);
    for (int k = 0; k < bins; ++k)
    {
        // Bin 0 lies at 0 Hz, where the logarithm would be minus infinity, so low bins are held at
        // 20 Hz.
        const double hz = std::max(k * rate / n, 20.0);
        double db = 40.0 - 6.0 * std::log2(hz / 100.0);
        for (const double centre : { 300.0, 2500.0, 5000.0, 9000.0 })
        {
            // Distance from the centre in units of 0.3 octave: a bin 0.3 octave away gets 10 *
            // exp(-0.5), about 6.1 dB.
            const double oct = std::log2(hz / centre) / 0.3;
            db += 10.0 * std::exp(-0.5 * oct * oct);
        }
        s[(size_t) k] = (float) db + jitter(rng);
    }
    return s;
}

// One update of the envelope path on a decision frame.
void BM_EnvelopeUpdate(benchmark::State& state)
{
    const int n = (int) state.range(0);
    const double rate = 48000.0;
    vesk::Tuning tuning;
    tuning.envUpdateMs = 0.0f; // update on every call, whatever the decision spacing
    vesk::EnvelopePath path;
    path.prepare(n, rate, tuning, n / 4);
    path.level = -20.0f;
    const vesk::Params params;
    const auto spectrum = musicLikeSpectrum(n, rate);
    const std::vector<float> sens((size_t) n / 2 + 1, 1.5f);
    for (auto _ : state)
    {
        path.analyze(spectrum.data(), params, sens.data());
        benchmark::DoNotOptimize(path.gainCurve.data());
        benchmark::ClobberMemory();
    }
}

// One gain shaper update with a full peak list and the envelope path's curves, and the merge.
void BM_ShaperUpdate(benchmark::State& state)
{
    const int n = (int) state.range(0);
    const double rate = 48000.0;
    const vesk::Tuning tuning;
    vesk::EnvelopePath path;
    path.prepare(n, rate, tuning, n / 4);
    path.level = -20.0f;
    const vesk::Params params;
    // The spectrum is a temporary that dies with this statement, so its pointer is valid only
    // during the call.
    path.analyze(musicLikeSpectrum(n, rate).data(), params, nullptr);

    vesk::GainShaper shaper;
    shaper.prepare(n, rate, tuning, n / 4);
    const int lo = 2;
    // At 1024 points a bin is 46.875 Hz wide, so 18 kHz is bin 384, below the other limit of 510.
    const int hi = std::min(n / 2 - 2, (int) std::floor(18000.0 / (rate / n)));
    std::vector<vesk::Peak> peaks((size_t) tuning.maxPeaks);
    for (int i = 0; i < tuning.maxPeaks; ++i)
    {
        auto& p = peaks[(size_t) i];
        // Spreads the peaks in rising order from just above lo + 1 to below hi - 1, so the rounded
        // bins stay inside lo to hi.
        p.fracBin = (float) lo + 1.0f + (float) (hi - lo - 2) * (float) (i + 0.37) / (float) tuning.maxPeaks;
        p.bin = (int) std::lround(p.fracBin);
        p.freqHz = p.fracBin * (float) (rate / n);
        p.depthDb = 8.0f + (float) (i % 16);
        p.widthBins = 1.0f + (float) (i % 4);
        p.q = p.freqHz / (p.widthBins * (float) (rate / n));
    }
    for (auto _ : state)
    {
        shaper.update(peaks.data(), tuning.maxPeaks, params, lo, hi, path.amountCurve.data(), path.binWeight.data());
        shaper.merge(path.gainCurve.data(), path.lowBin, std::min(path.highBin, hi));
        benchmark::DoNotOptimize(shaper.mergedCurve.data());
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_EnvelopeUpdate)->Arg(1024)->Arg(2048)->Arg(4096);
BENCHMARK(BM_ShaperUpdate)->Arg(1024)->Arg(2048)->Arg(4096);
