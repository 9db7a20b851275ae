#include "StereoEngine.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int block = 512;
constexpr double blockSeconds = block / sampleRate;

// Noise with a few steady resonances, so the detectors find and cut peaks.
std::vector<float> programme(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-0.05f, 0.05f);
    std::vector<float> x((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / sampleRate;
        x[(size_t) i] = dist(rng) + (float) (0.1 * std::sin(2.0 * M_PI * 2500.0 * t) + 0.05 * std::sin(2.0 * M_PI * 180.0 * t)
                                             + 0.03 * std::sin(2.0 * M_PI * 7300.0 * t));
    }
    return x;
}

// FFTW's time for the forward and inverse transforms a stereo block needs at
// this FFT size (two channels, one pair per hop of N / 8): the floor no spectral
// engine of this design can go below.
class FftwFloor
{
public:
    explicit FftwFloor(int n) : size(n)
    {
        x = fftwf_alloc_real((size_t) n);
        y = fftwf_alloc_real((size_t) n);
        spectrum = fftwf_alloc_complex((size_t) n / 2 + 1);
        fwd = fftwf_plan_dft_r2c_1d(n, x, spectrum, FFTW_MEASURE);
        inv = fftwf_plan_dft_c2r_1d(n, spectrum, y, FFTW_MEASURE);
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        for (int i = 0; i < n; ++i)
            x[i] = dist(rng);
    }
    ~FftwFloor()
    {
        fftwf_destroy_plan(fwd);
        fftwf_destroy_plan(inv);
        fftwf_free(x);
        fftwf_free(y);
        fftwf_free(spectrum);
    }

    int pairsPerBlock() const { return 2 * block / (size / 8); }

    void runBlock()
    {
        for (int i = 0; i < pairsPerBlock(); ++i)
        {
            fftwf_execute(fwd);
            fftwf_execute(inv);
        }
        benchmark::DoNotOptimize(y);
    }

    // Seconds of CPU per stereo block, from enough repetitions to be steady.
    double secondsPerBlock()
    {
        for (int i = 0; i < 200; ++i)
            runBlock();
        const int reps = 4000;
        const auto start = std::clock();
        for (int i = 0; i < reps; ++i)
            runBlock();
        return double(std::clock() - start) / CLOCKS_PER_SEC / reps;
    }

private:
    int size;
    float *x, *y;
    fftwf_complex* spectrum;
    fftwf_plan fwd, inv;
};

void BM_StereoEngine(benchmark::State& state)
{
    const int fftSize = (int) state.range(0);
    const int mode = (int) state.range(1);

    vesk::Tuning tuning;
    tuning.fftSize = fftSize;
    vesk::StereoParams params;
    params.stereoMode = mode;
    vesk::StereoEngine engine;
    engine.setParams(params);
    engine.prepare(sampleRate, tuning, 2);
    engine.setParams(params);

    const int length = (int) sampleRate * 4;
    const auto left = programme(length, 1);
    const auto right = programme(length, 2);
    std::vector<float> l(block), r(block);
    int pos = 0;
    // Past the bass detector's warm-up, so every stage runs.
    for (; pos + block <= length / 2; pos += block)
    {
        std::copy_n(left.begin() + pos, block, l.begin());
        std::copy_n(right.begin() + pos, block, r.begin());
        engine.process(l.data(), r.data(), block);
    }

    const auto start = std::clock();
    for (auto _ : state)
    {
        if (pos + block > length)
            pos = length / 2;
        std::copy_n(left.begin() + pos, block, l.begin());
        std::copy_n(right.begin() + pos, block, r.begin());
        engine.process(l.data(), r.data(), block);
        benchmark::DoNotOptimize(l.data());
        benchmark::DoNotOptimize(r.data());
        pos += block;
    }
    const double ours = double(std::clock() - start) / CLOCKS_PER_SEC / (double) state.iterations();

    FftwFloor floor(fftSize);
    const double floorSeconds = floor.secondsPerBlock();
    // Percent of one core: CPU time per second of audio.
    state.counters["cpu_%"] = 100.0 * ours / blockSeconds;
    state.counters["fftw_floor_%"] = 100.0 * floorSeconds / blockSeconds;
    state.counters["x_floor"] = ours / floorSeconds;
}
} // namespace

BENCHMARK(BM_StereoEngine)
    ->ArgNames({ "fft", "mode" })
    ->ArgsProduct({ { 1024, 2048, 4096 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMicrosecond);
