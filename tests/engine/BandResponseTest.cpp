/*
 * Checks the response in dB of a single band at a given frequency, and the comparison of two whole
 * sets of bands. The response tests go from ordinary shapes through zero gain to frequencies that
 * are out of range or not a number. Each test builds its own bands, so none depends on another.
 */
#include "BandResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct ResponseCase
{
    const char* what;
    vesk::SensBand band;
    double hz;
    double expectedDb;
    double tolerance;
};

const double sr = 48000.0;
} // namespace

TEST(SensBandDb, ReadsTheBandShape)
{
    // The tolerance grows where the curve is still approaching its final value: a bell must hit
    // its gain at the centre to 1e-9, but a high shelf only an octave above its corner may be 0.5
    // dB off.
    const ResponseCase cases[] = {
        { "bell at its centre", { 0, 1000.0f, 6.0f, 1.0f }, 1000.0, 6.0, 1e-9 },
        { "bell far below", { 0, 1000.0f, 6.0f, 1.0f }, 30.0, 0.0, 0.05 },
        { "bell far above", { 0, 1000.0f, 6.0f, 1.0f }, 20000.0, 0.0, 0.1 },
        { "low shelf below its corner", { 1, 63.0f, -6.0f, 0.71f }, 20.0, -6.0, 0.5 },
        { "low shelf well above", { 1, 63.0f, -6.0f, 0.71f }, 1000.0, 0.0, 0.05 },
        { "high shelf above its corner", { 2, 11000.0f, 4.0f, 0.71f }, 22000.0, 4.0, 0.5 },
        { "high shelf well below", { 2, 11000.0f, 4.0f, 0.71f }, 500.0, 0.0, 0.05 },
        { "unknown type is a bell", { 7, 1000.0f, 6.0f, 1.0f }, 1000.0, 6.0, 1e-9 },
        { "tiny Q is clamped, stays finite", { 0, 1000.0f, 6.0f, 0.0f }, 1000.0, 6.0, 1e-6 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(vesk::sensBandDb(c.band, sr, c.hz), c.expectedDb, c.tolerance) << c.what;
}

TEST(SensBandDb, GainZeroIsExactlyFlat)
{
    const vesk::SensBand band { 0, 1000.0f, 0.0f, 1.0f };
    // 23999 Hz lies above 0.499 · 48000 = 23952 Hz, where the evaluated frequency is clamped, so
    // that path must be flat too.
    for (double hz : { 1.0, 100.0, 1000.0, 23999.0 })
        EXPECT_EQ(vesk::sensBandDb(band, sr, hz), 0.0);
}

TEST(SensBandDb, FrequenciesAreClampedBelowNyquist)
{
    const vesk::SensBand high { 0, 40000.0f, 6.0f, 1.0f };
    const vesk::SensBand atLimit { 0, (float) (0.49 * sr), 6.0f, 1.0f };
    EXPECT_NEAR(vesk::sensBandDb(high, sr, 0.49 * sr), vesk::sensBandDb(atLimit, sr, 0.49 * sr), 1e-4);

    const vesk::SensBand nanFreq { 0, std::numeric_limits<float>::quiet_NaN(), 6.0f, 1.0f };
    EXPECT_TRUE(std::isfinite(vesk::sensBandDb(nanFreq, sr, 1000.0)));

    const vesk::SensBand bell { 0, 1000.0f, 6.0f, 1.0f };
    // The evaluated frequency has its own limit, above the band's 0.49, and NaN ends there as
    // well.
    EXPECT_EQ(vesk::sensBandDb(bell, sr, 40000.0), vesk::sensBandDb(bell, sr, 0.499 * sr));
    EXPECT_EQ(vesk::sensBandDb(bell, sr, std::nan("")), vesk::sensBandDb(bell, sr, 0.499 * sr));
}

TEST(SensEqual, ComparesAllFieldsOfAllBands)
{
    const vesk::Params defaults;
    vesk::SensBand a[vesk::sensBandCount], b[vesk::sensBandCount];
    std::copy(defaults.bands, defaults.bands + vesk::sensBandCount, a);
    std::copy(defaults.bands, defaults.bands + vesk::sensBandCount, b);
    EXPECT_TRUE(vesk::sensEqual(a, b));

    b[4].q = 0.72f;
    EXPECT_FALSE(vesk::sensEqual(a, b));
    // Undone before the next change, so that a single field causes each mismatch.
    b[4] = a[4];
    b[0].type = 0;
    EXPECT_FALSE(vesk::sensEqual(a, b));
    b[0] = a[0];
    b[2].gainDb = -3.0f;
    EXPECT_FALSE(vesk::sensEqual(a, b));

    // NaN differs from itself, so a set holding one is unequal even to itself.
    a[1].freqHz = b[1].freqHz = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(vesk::sensEqual(a, b));
    EXPECT_FALSE(vesk::sensEqual(a, a));
}
