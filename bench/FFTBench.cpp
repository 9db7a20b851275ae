/*
 * Times a forward and an inverse real transform, once with RealFFT and once with FFTW, on the same
 * seeded noise and at the same sizes, so the two can be compared directly. Set-up, planning and
 * input stay outside the timed loops.
 */
#include "RealFFT.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
std::vector<float> noise(int n)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x((size_t) n);
    for (auto& v : x)
        v = dist(rng);
    return x;
}

// One forward and one inverse real transform, as the channel engine does per frame.
void BM_RealFFTPair(benchmark::State& state)
{
    const int n = (int) state.range(0);
    vesk::RealFFT fft;
    fft.init(n);
    auto x = noise(n);
    std::vector<float> re((size_t) n / 2 + 1), im((size_t) n / 2 + 1), y((size_t) n);
    for (auto _ : state)
    {
        fft.forward(x.data(), re.data(), im.data());
        fft.inverse(re.data(), im.data(), y.data());
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
}

void BM_FftwPair(benchmark::State& state)
{
    const int n = (int) state.range(0);
    float* x = fftwf_alloc_real((size_t) n);
    float* y = fftwf_alloc_real((size_t) n);
    fftwf_complex* spectrum = fftwf_alloc_complex((size_t) n / 2 + 1);
    fftwf_plan fwd = fftwf_plan_dft_r2c_1d(n, x, spectrum, FFTW_MEASURE);
    fftwf_plan inv = fftwf_plan_dft_c2r_1d(n, spectrum, y, FFTW_MEASURE);
    const auto input = noise(n);
    // Filled only after planning, because FFTW_MEASURE overwrites the arrays while it tries out
    // plans.
    std::copy(input.begin(), input.end(), x);
    for (auto _ : state)
    {
        fftwf_execute(fwd);
        // This transform may destroy its input spectrum, which is harmless here since the forward
        // one refills it from x on the next pass. FFTW does not scale, so y holds n times x.
        fftwf_execute(inv);
        benchmark::DoNotOptimize(y);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(fwd);
    fftwf_destroy_plan(inv);
    fftwf_free(x);
    fftwf_free(y);
    fftwf_free(spectrum);
}
} // namespace

BENCHMARK(BM_RealFFTPair)->Arg(1024)->Arg(2048)->Arg(4096);
BENCHMARK(BM_FftwPair)->Arg(1024)->Arg(2048)->Arg(4096);
