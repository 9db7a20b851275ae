/*
 * Pins down the transform's scaling, sign and accuracy with inputs whose spectra are known, a
 * plain DFT and a round trip. Each test calls init with the size before forward or inverse, and
 * forward fills n/2 + 1 real and imaginary bins that inverse turns back into n samples. The last
 * test checks that neither transform allocates once init has run.
 */
#include "RealFFT.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
struct Spectrum
{
    explicit Spectrum(int n) : re((size_t) n / 2 + 1), im((size_t) n / 2 + 1) {}
    std::vector<float> re, im;
};

std::vector<float> noise(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x((size_t) n);
    for (auto& v : x)
        v = dist(rng);
    return x;
}
} // namespace

TEST(RealFFT, ImpulseIsFlatAndConstantIsDcOnly)
{
    const int n = 256;
    vesk::RealFFT fft;
    fft.init(n);
    Spectrum s(n);

    std::vector<float> impulse((size_t) n, 0.0f);
    impulse[0] = 1.0f;
    fft.forward(impulse.data(), s.re.data(), s.im.data());
    for (int k = 0; k <= n / 2; ++k)
    {
        EXPECT_NEAR(s.re[(size_t) k], 1.0f, 1e-6f) << k;
        EXPECT_NEAR(s.im[(size_t) k], 0.0f, 1e-6f) << k;
    }

    // The DC bin is the plain sum of n ones, so forward applies no 1/n.
    std::vector<float> ones((size_t) n, 1.0f);
    fft.forward(ones.data(), s.re.data(), s.im.data());
    EXPECT_NEAR(s.re[0], (float) n, 1e-3f);
    for (int k = 1; k <= n / 2; ++k)
    {
        EXPECT_NEAR(s.re[(size_t) k], 0.0f, 1e-4f) << k;
        EXPECT_NEAR(s.im[(size_t) k], 0.0f, 1e-4f) << k;
    }
}

TEST(RealFFT, InverseRestoresInputForEverySize)
{
    for (int n = 16; n <= 8192; n *= 2)
    {
        vesk::RealFFT fft;
        fft.init(n);
        Spectrum s(n);
        const auto x = noise(n, (unsigned) n);
        std::vector<float> y((size_t) n);
        fft.forward(x.data(), s.re.data(), s.im.data());
        EXPECT_NEAR(s.im[0], 0.0f, 1e-6f);
        // Since forward is unscaled, inverse has to include the 1/n for the input to come back at
        // its own level.
        fft.inverse(s.re.data(), s.im.data(), y.data());

        float worst = 0.0f;
        for (int i = 0; i < n; ++i)
            worst = std::max(worst, std::abs(y[(size_t) i] - x[(size_t) i]));
        // Rounding error grows with the number of stages, so the limit follows log2 N: 8e-6 at 16
        // points, 2.6e-5 at 8192.
        EXPECT_LT(worst, 2e-6f * std::log2((float) n)) << "N = " << n;
    }
}

TEST(RealFFT, MatchesPlainDft)
{
    for (int n : { 16, 64, 512 })
    {
        vesk::RealFFT fft;
        fft.init(n);
        Spectrum s(n);
        const auto x = noise(n, 7u);
        fft.forward(x.data(), s.re.data(), s.im.data());

        const double pi = 3.14159265358979323846;
        for (int k = 0; k <= n / 2; ++k)
        {
            double re = 0.0, im = 0.0;
            for (int i = 0; i < n; ++i)
            {
                // The negative angle fixes the sign convention; with a positive one im would
                // change sign.
                re += x[(size_t) i] * std::cos(-2.0 * pi * k * i / n);
                im += x[(size_t) i] * std::sin(-2.0 * pi * k * i / n);
            }
            EXPECT_NEAR(s.re[(size_t) k], re, 1e-4 * n) << "N = " << n << ", k = " << k;
            EXPECT_NEAR(s.im[(size_t) k], im, 1e-4 * n) << "N = " << n << ", k = " << k;
        }
    }
}

TEST(RealFFT, TransformsAllocateNothingAfterInit)
{
    const int n = 2048;
    vesk::RealFFT fft;
    fft.init(n);
    Spectrum s(n);
    const auto x = noise(n, 3u);
    std::vector<float> y((size_t) n);

    // Opened after init and the vectors, whose own allocations would otherwise be counted.
    kirne::test::AllocationScope scope;
    fft.forward(x.data(), s.re.data(), s.im.data());
    fft.inverse(s.re.data(), s.im.data(), y.data());
    EXPECT_EQ(scope.count(), 0);
}
