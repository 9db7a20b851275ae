/*
 * Pins the values that default-constructed vesk::Tuning and vesk::StereoParams objects carry, so a
 * changed default fails here until its expectation changes too.
 */
#include "Records.h"
#include "Tuning.h"

#include <gtest/gtest.h>

TEST(Tuning, DefaultsDriveAllQualities)
{
    const vesk::Tuning t;
    EXPECT_EQ(t.fftSize, 2048);
    EXPECT_EQ(t.analysisInterval, 2);
    EXPECT_EQ(t.overlap, 8);
    EXPECT_EQ(t.maxPeaks, 48);
    EXPECT_EQ(t.bassMinFft, 2048);
    EXPECT_EQ(t.bassMaxPeaks, 16);
    // A third has no exact binary form, so the fractions here are compared within a few units in
    // the last place.
    EXPECT_FLOAT_EQ(t.refOctaves, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.thresholdDb, 6.5f);
    EXPECT_FLOAT_EQ(t.envLevelRefDb, -24.72f);
    EXPECT_FLOAT_EQ(t.envBandHz[7], 18000.0f);
    EXPECT_FLOAT_EQ(t.envBandWeight[4], 1.0f);
    EXPECT_FLOAT_EQ(t.gateDb, -22.31f);
    EXPECT_FLOAT_EQ(t.slewDbPerMs, 0.3f);
}

TEST(Params, DefaultSensitivityCurveIsOff)
{
    const vesk::StereoParams p;
    // Pairs with freqs by index: band 0 is type 1 at 63 Hz, band 4 type 2 at 11000 Hz.
    const int types[] = { 1, 0, 0, 0, 2 };
    const float freqs[] = { 63, 250, 1000, 4000, 11000 };
    for (int i = 0; i < vesk::sensBandCount; ++i)
    {
        EXPECT_EQ(p.bands[i].type, types[i]);
        EXPECT_EQ(p.bands[i].freqHz, freqs[i]);
        EXPECT_EQ(p.bands[i].gainDb, 0.0f);
    }
    EXPECT_EQ(p.stereoMode, 0);
    EXPECT_EQ(p.trimDb, 0.0f);
    EXPECT_FLOAT_EQ(p.depth, 0.6f);
    EXPECT_FLOAT_EQ(p.lowProtectHz, 250.0f);
}
