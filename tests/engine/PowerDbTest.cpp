/*
 * Holds the array function powerSpectrumDb to the exact result of the scalar fastDb, with no
 * tolerance for rounding, then checks the two ends of the table against true decibel values.
 */
#include "FastMath.h"
#include "PowerDb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(PowerSpectrum, MatchesTheScalarFastLogarithmBitForBit)
{
    // Magnitudes over the whole useful range, including mantissas on both sides of √2.
    std::vector<float> re, im;
    for (double m = 1e-6; m < 1e6; m *= 1.0009)
    {
        re.push_back((float) m);
        im.push_back((float) (m * 0.41421356));
    }
    // Zero power leaves just the 1e-10 floor, which is -100 dB.
    re.push_back(0.0f);
    im.push_back(0.0f);
    std::vector<float> out(re.size());
    vesk::powerSpectrumDb(re.data(), im.data(), out.data(), (int) re.size());
    for (size_t k = 0; k < re.size(); ++k)
        ASSERT_EQ(out[k], vesk::fastDb(re[k] * re[k] + im[k] * im[k] + 1.0e-10f)) << re[k];
    EXPECT_NEAR(out.back(), -100.0f, 1e-3f);
    EXPECT_NEAR(out[0], 10.0 * std::log10(1e-12 * (1 + 0.41421356 * 0.41421356) + 1e-10), 1e-3);
}
