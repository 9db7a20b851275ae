#include "BassDetector.h"
#include "Detector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// Decision spectra of pink noise with a low note, a harmonic series and a few
// resonances, so that every stage of a decision has work to do.
std::vector<std::vector<float>> decisionSpectra(int bins, float binHz, int count)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> ripple(-4.0f, 4.0f);
    std::vector<std::vector<float>> spectra((size_t) count, std::vector<float>((size_t) bins));
    for (auto& s : spectra)
    {
        for (int k = 0; k < bins; ++k)
            s[(size_t) k] = 40.0f - 10.0f * std::log10((float) std::max(k, 1)) + ripple(rng);
        const auto add = [&](float hz, float db) {
            const int k = (int) std::lround(hz / binHz);
            if (k > 0 && k < bins - 1)
            {
                s[(size_t) k] += db;
                s[(size_t) k - 1] += db - 6.0f;
                s[(size_t) k + 1] += db - 6.0f;
            }
        };
        add(80.0f, 30.0f);
        for (int p = 1; p <= 12; ++p)
            add(220.0f * (float) p, 18.0f);
        for (float hz : { 1730.0f, 3150.0f, 5400.0f, 9100.0f })
            add(hz, 15.0f);
    }
    return spectra;
}

// One decision of a channel engine: analyze and findPeaks.
void BM_Decision(benchmark::State& state)
{
    const int n = (int) state.range(0);
    vesk::Tuning t;
    t.fftSize = n;
    vesk::Detector det;
    det.prepare(n, rate, t, 2 * n / t.overlap);
    const auto spectra = decisionSpectra(det.bins, det.binHz, 16);
    std::vector<vesk::Peak> peaks((size_t) t.maxPeaks);
    size_t i = 0;
    for (auto _ : state)
    {
        const float* s = spectra[i++ % spectra.size()].data();
        det.lowZoneTop = det.tonalTopBin;
        det.markLimit = det.tonalTopBin + 1;
        det.lowProtectOff = false;
        det.analyze(s);
        benchmark::DoNotOptimize(det.findPeaks(s, 6.5f, 7.0f, peaks.data(), 32, nullptr));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Decision)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond);

// One bass analysis (8192-point transform, spectra, prominence, series, peaks),
// after warm-up so that the peak list is built too.
void BM_BassAnalysis(benchmark::State& state)
{
    vesk::BassDetector bass;
    bass.prepare(rate, vesk::Tuning {});
    std::mt19937 rng(2);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    for (int i = 0; i < 3 * 48000; ++i)
    {
        double x = noise(rng);
        for (int p = 1; p <= 6; ++p)
            x += 0.05 * std::sin(6.283185307179586 * 110.0 * p * i / rate);
        x += 0.05 * std::sin(6.283185307179586 * 157.0 * i / rate);
        bass.pushOn((float) x);
    }
    for (auto _ : state)
    {
        bass.analyze();
        benchmark::DoNotOptimize(bass.peakCount);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BassAnalysis)->Unit(benchmark::kMicrosecond);

// The per-sample cost of the decimator, analyses included, over one second.
void BM_BassFeedSecond(benchmark::State& state)
{
    vesk::BassDetector bass;
    bass.prepare(rate, vesk::Tuning {});
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    std::vector<float> input(48000);
    for (float& x : input)
        x = noise(rng);
    for (float x : input)
        bass.pushOn(x);
    for (auto _ : state)
    {
        for (float x : input)
            bass.pushOn(x);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BassFeedSecond)->Unit(benchmark::kMillisecond);
} // namespace
