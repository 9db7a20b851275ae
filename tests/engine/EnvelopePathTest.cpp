/*
 * Checks how an EnvelopePath turns a spectrum in dB per bin into an amount curve and a gain curve.
 * The fixture prepares the path and sets its input level. A test then builds a synthetic spectrum
 * on the path's own bin grid, feeds it through analyze and reads the path's curves, band tables
 * and coefficients. Tuning is set before prepare, which also gives a run a fresh start, while
 * Params go in with each analyze call. Expected values come from formulas written out in the tests
 * or from comparing two runs that differ in one setting.
 */
#include "AllocationCounter.h"
#include "EnvelopePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// A flat spectrum of baseDb per bin with broad bumps (Gaussian in log frequency).
struct Bump
{
    // Centre of the bump, where it reaches its full height db; it need not fall on a bin.
    double hz;
    float db;
};

// Sized from path.bins and path.binHz, so the path must be prepared first, and a spectrum built
// for one transform size does not fit another.
std::vector<float> spectrum(const vesk::EnvelopePath& path, float baseDb, std::initializer_list<Bump> bumps = {})
{
    std::vector<float> s((size_t) path.bins, baseDb);
    // Bin 0 keeps baseDb, as 0 Hz has no place on a logarithmic frequency axis.
    for (int k = 1; k < path.bins; ++k)
        for (const auto& b : bumps)
        {
            // Distance in standard deviations of 0.3 octave. A 15 dB bump at 5 kHz is down to 15 *
            // exp(-0.5) = 9.1 dB at 5000 * 2^0.3 = 6156 Hz. Overlapping bumps add in dB.
            const double octaves = std::log2(k * path.binHz / b.hz) / 0.3;
            s[(size_t) k] += b.db * (float) std::exp(-0.5 * octaves * octaves);
        }
    return s;
}

int binOf(const vesk::EnvelopePath& path, double hz)
{
    // At 48 kHz and N = 2048 a bin is 23.4375 Hz wide, so 5 kHz gives 213.33 and thus bin 213; at
    // N = 1024 it is bin 107.
    return (int) std::lround(hz / path.binHz);
}

// 48 kHz, N = 2048, one decision every 512 samples; the input level is set so
// that the gate is open.
struct EnvelopePathTest : ::testing::Test
{
    EnvelopePathTest() { prepare(); }

    // A test that changes tuning calls this again before it analyzes. The last argument to
    // path.prepare is the hop, a quarter of the transform size.
    void prepare(int n = 2048, double rate = 48000.0)
    {
        path.prepare(n, rate, tuning, n / 4);
        // 0 dB lies far above the gate's centre at the depths used here, so the gate plays no part
        // unless a test lowers the level after this call.
        path.level = 0.0f;
    }

    // Feeds the same spectrum repeatedly, without a sensitivity curve, so that smoothing and
    // ballistics can settle. The state carries over from one run to the next unless prepare or
    // reset comes between.
    void run(const std::vector<float>& s, int updates)
    {
        for (int i = 0; i < updates; ++i)
            path.analyze(s.data(), params, nullptr);
    }

    vesk::Tuning tuning;
    vesk::EnvelopePath path;
    vesk::Params params;
};
} // namespace

TEST_F(EnvelopePathTest, BandGridAndCutRangeAtCommonRates)
{
    struct Case
    {
        double rate;
        int n, bands, lowBin, highBin;
    };
    // At N = 1024 the grid starts at the bin spacing (46.9 Hz) instead of 32 Hz.
    const Case cases[] = { { 48000.0, 2048, 163, 18, 768 }, { 44100.0, 2048, 163, 19, 835 }, { 48000.0, 1024, 161, 9, 384 } };
    for (const auto& c : cases)
    {
        prepare(c.n, c.rate);
        EXPECT_EQ(path.bandCount, c.bands) << c.rate << " " << c.n;
        EXPECT_EQ(path.lowBin, c.lowBin) << c.rate << " " << c.n;
        EXPECT_EQ(path.highBin, c.highBin) << c.rate << " " << c.n;
        EXPECT_NEAR(path.bandCentreHz.front(), std::max(32.0, path.binHz), 1e-6);
        // The top band lies one ERB above 18 kHz.
        EXPECT_NEAR(21.4 * std::log10(4.37 * path.bandCentreHz.back() / 1000.0 + 1.0),
                    21.4 * std::log10(4.37 * 18.0 + 1.0) + 1.0, 1e-6);
    }
}

TEST_F(EnvelopePathTest, UpdatesEveryTenMillisecondsOrEveryDecision)
{
    struct Case
    {
        int n, every;
    };
    // The hop is N / 4: 256 samples last 5.33 ms, so N = 1024 updates on every second decision to
    // reach 10.67 ms. At 2048 one hop already lasts 10.67 ms and at 4096 21.33 ms, so each
    // decision updates.
    for (const Case c : { Case { 1024, 2 }, Case { 2048, 1 }, Case { 4096, 1 } })
    {
        // Must come before the spectra are built, since their length and bin spacing depend on N.
        prepare(c.n);
        const auto loud = spectrum(path, 0.0f, { { 5000.0, 15.0f } });
        const auto quiet = spectrum(path, -40.0f);
        EXPECT_EQ(path.every, c.every) << c.n;
        EXPECT_NEAR(path.stepMs, c.every * c.n / 4 * 1000.0 / 48000.0, 1e-9) << c.n;

        path.analyze(loud.data(), params, nullptr);
        // A copy, because later updates overwrite the curve in place.
        const auto first = path.amountCurve;
        EXPECT_GT(first[(size_t) binOf(path, 5000.0)], 0.0f) << "the first decision after a reset updates";
        path.analyze(quiet.data(), params, nullptr);
        // With every == 2 the second call is skipped and the curve stays bit for bit the same,
        // although the input has dropped by 40 dB. The third call updates in either case.
        EXPECT_EQ(path.amountCurve == first, c.every == 2) << c.n;
        path.analyze(quiet.data(), params, nullptr);
        EXPECT_NE(path.amountCurve, first) << c.n;
    }
}

TEST_F(EnvelopePathTest, FrequencyWeightIsZeroUpTo400HzAndFullAround5kHz)
{
    float previous = 0.0f;
    for (size_t j = 0; j < (size_t) path.bandCount; ++j)
    {
        const double f = path.bandCentreHz[j];
        const float w = path.bandWeight[j];
        if (f <= 400.0)
        {
            EXPECT_EQ(w, 0.0f) << f;
        }
        if (f >= 3500.0 && f <= 6000.0)
        {
            EXPECT_FLOAT_EQ(w, 1.0f) << f;
        }
        if (f >= 18000.0)
        {
            EXPECT_FLOAT_EQ(w, 0.7f) << f;
        }
        // The weight may fall again above the plateau, down to 0.7 at 18 kHz, so rising order is
        // required only up to 3.5 kHz.
        if (f <= 3500.0)
        {
            EXPECT_GE(w, previous) << f;
        }
        previous = w;
    }
    // Log-frequency interpolation: half way between 700 Hz and 1 kHz in octaves.
    const double mid = std::sqrt(700.0 * 1000.0);
    for (size_t j = 0; j + 1 < (size_t) path.bandCount; ++j)
        if (path.bandCentreHz[j] > 700.0 && path.bandCentreHz[j] <= 1000.0)
        {
            const double f = path.bandCentreHz[j];
            // The weight runs from 0.08 at 700 Hz to 0.2 at 1 kHz, linear in log frequency. A band
            // at 900 Hz would get 0.08 + 0.12 * 0.2513 / 0.3567 = 0.165.
            EXPECT_NEAR(path.bandWeight[j], 0.08 + 0.12 * std::log(f / 700.0) / std::log(1000.0 / 700.0), 1e-6) << f;
            EXPECT_NEAR(0.08 + 0.12 * std::log(mid / 700.0) / std::log(1000.0 / 700.0), 0.14, 1e-9);
        }
    EXPECT_FLOAT_EQ(path.binWeight[(size_t) binOf(path, 5000.0)], 1.0f);
    EXPECT_EQ(path.binWeight[(size_t) binOf(path, 300.0)], 0.0f);
}

TEST_F(EnvelopePathTest, BroadBumpIsCutOnlyWhereWeighted)
{
    params.depth = 1.0f;
    // Two equal bumps, one at full weight and one at 250 Hz where the weight is 0, so any
    // difference in the cut comes from the weighting.
    const auto s = spectrum(path, 0.0f, { { 5000.0, 15.0f }, { 250.0, 15.0f } });
    run(s, 20);
    const int at5k = binOf(path, 5000.0);
    EXPECT_LT(path.gainCurve[(size_t) at5k], -1.0f);
    EXPECT_GT(path.excessCurve[(size_t) at5k], 3.0f);
    for (int k = 0; k < path.bins; ++k)
    {
        const auto i = (size_t) k;
        EXPECT_LE(path.gainCurve[i], 0.0f) << k;
        EXPECT_GE(path.gainCurve[i], -30.0f) << k;
        EXPECT_GE(path.amountCurve[i], 0.0f) << k;
        EXPECT_LE(path.amountCurve[i], 1.0f) << k;
        // The gain must be exactly 0 here, not merely small: no smoothing may leak a cut into bins
        // without weight or outside the cut range.
        if (path.binWeight[i] == 0.0f || k < path.lowBin || k > path.highBin)
        {
            EXPECT_EQ(path.gainCurve[i], 0.0f) << k;
        }
    }
    EXPECT_GT(path.amountCurve[(size_t) binOf(path, 250.0)], 0.5f) << "the amount is not frequency weighted";

    // HARD mode scales the band cut by 1.45.
    const float soft = path.gainCurve[(size_t) at5k];
    // Hard mode is run second because its cut is deeper: the gain gets there by attack. In the
    // opposite order the hold and release would keep the old, deeper cut for a while and spoil the
    // ratio.
    params.hardMode = true;
    run(s, 20);
    EXPECT_NEAR(path.gainCurve[(size_t) at5k] / soft, 1.45f, 0.01f);
}

// A cut depends on how far a level stands above its surroundings, not on the level itself, so a
// flat spectrum gives a gain of exactly 0 at any of these base levels and with either way of
// averaging.
TEST_F(EnvelopePathTest, FlatSpectrumIsNeverCut)
{
    params.depth = 1.0f;
    for (const bool averageDb : { false, true })
        for (const float base : { -60.0f, 0.0f, 30.0f })
        {
            tuning.envAverageDb = averageDb;
            prepare();
            run(spectrum(path, base), 5);
            for (int k = path.lowBin; k <= path.highBin; ++k)
                ASSERT_EQ(path.gainCurve[(size_t) k], 0.0f) << k << " base " << base << " dB-average " << averageDb;
            // Shows that the path was active, so the zero gain above does not come from an amount
            // of 0.
            EXPECT_GT(path.amountCurve[(size_t) binOf(path, 1000.0)], 0.0f);
        }
}

TEST_F(EnvelopePathTest, DepthZeroGivesNoAmountAndNoCut)
{
    params.depth = 0.0f;
    // Strong bumps that would be cut at a greater depth; with depth 0 both curves must be exactly
    // 0.
    run(spectrum(path, 20.0f, { { 5000.0, 20.0f }, { 1500.0, 12.0f } }), 10);
    for (int k = 0; k < path.bins; ++k)
    {
        ASSERT_EQ(path.amountCurve[(size_t) k], 0.0f) << k;
        ASSERT_EQ(path.gainCurve[(size_t) k], 0.0f) << k;
    }
}

TEST_F(EnvelopePathTest, DeepSettingsPullTheReferenceTowardsTheLowerEnvelope)
{
    // Notches every few hundred hertz leave a lower envelope well below the mean level.
    auto notched = [this] {
        auto s = spectrum(path, 0.0f, { { 5000.0, 12.0f } });
        // Alternate groups of 8 bins (187.5 Hz) are lowered by 20 dB. Bin 213, where the excess is
        // read, is in group 26 (bins 208 to 215), which is left at full level.
        for (int k = 0; k < path.bins; ++k)
            s[(size_t) k] -= (k / 8) % 2 ? 20.0f : 0.0f;
        return s;
    };
    auto excessAt5k = [&](int passes, float depth) {
        // Zero passes serve as the baseline without the lower envelope. The new value is set
        // before prepare, which also keeps one call's state out of the next.
        tuning.envFloorPasses = passes;
        prepare();
        params.depth = depth;
        run(notched(), 3);
        return path.excessCurve[(size_t) binOf(path, 5000.0)];
    };
    // Below a depth of 0.3704 the lower envelope has no say.
    EXPECT_EQ(excessAt5k(3, 0.3f), excessAt5k(0, 0.3f));
    EXPECT_GT(excessAt5k(3, 1.0f), excessAt5k(0, 1.0f) + 1.0f);
}

TEST_F(EnvelopePathTest, SuddenRiseCountsOnceItClearsTheTransientDeadZone)
{
    // The current power follows at once while the smoothed power lags, so a bump
    // that appears after a steady flat spectrum shows up as transient excess.
    auto excessAfterOnset = [&](float bumpDb, float deadZoneDb) {
        tuning.envTransientDb = deadZoneDb;
        prepare();
        params.depth = 1.0f;
        // Twenty flat updates let the smoothed power settle before the bump arrives. Only the one
        // update after the onset is judged, while the smoothed power still lags.
        run(spectrum(path, 0.0f), 20);
        run(spectrum(path, 0.0f, { { 5000.0, bumpDb } }), 1);
        return path.excessCurve[(size_t) binOf(path, 5000.0)];
    };
    // A dead zone of 1000 dB can't be cleared, so it switches the transient part off and gives the
    // baseline. A rise of 15 dB clears 2.8222 dB, one of 1 dB does not.
    EXPECT_GT(excessAfterOnset(15.0f, 2.8222f), excessAfterOnset(15.0f, 1000.0f) + 3.0f);
    EXPECT_EQ(excessAfterOnset(1.0f, 2.8222f), excessAfterOnset(1.0f, 1000.0f)) << "a small rise stays in the dead zone";
}

TEST_F(EnvelopePathTest, LevelModesChooseWhatDrivesTheAmount)
{
    // Quiet enough that the amount is far from saturation.
    auto amounts = [&](int mode, const std::vector<float>& s) {
        // One analysis straight after prepare, so the amounts compared differ only by mode and
        // spectrum.
        tuning.envLevelMode = mode;
        prepare();
        path.analyze(s.data(), params, nullptr);
        return path.amountCurve[(size_t) binOf(path, 5000.0)];
    };
    prepare();
    const auto flat = spectrum(path, -45.0f);
    const auto bump = spectrum(path, -45.0f, { { 5000.0, 10.0f } });
    for (const int mode : { 0, 1, 2 })
        EXPECT_FLOAT_EQ(amounts(mode, flat), amounts(3, flat)) << "levels equal their references on a flat spectrum";
    // At a bump the level stands above its reference: mode 3 moves 0.451 of the way towards it.
    EXPECT_GT(amounts(3, bump), amounts(2, bump));
    EXPECT_GE(amounts(0, bump), amounts(1, bump));
    EXPECT_GE(amounts(0, bump), amounts(2, bump));
    // Guards the comparisons above: if the amounts were pinned at 1, the modes would agree
    // whatever they did.
    EXPECT_LT(amounts(3, flat), 0.5f);
}

TEST_F(EnvelopePathTest, LevelGateOpensAroundTheDepthDependentCentre)
{
    const auto s = spectrum(path, 0.0f, { { 5000.0, 15.0f } });
    struct Case
    {
        float depth, levelDb, gate;
    };
    // At depth 0.6 the centre is -22.31 - 87.7 * 0.6 = -74.93 dB, 10 dB wide.
    const Case cases[] = { { 0.6f, -100.0f, 0.0f }, { 0.6f, -79.93f, 0.0f }, { 0.6f, -74.93f, 0.5f },
                           { 0.6f, -69.93f, 1.0f }, { 0.6f, -72.43f, 0.84375f }, { 0.0f, -22.31f, 0.5f } };
    for (const auto& c : cases)
    {
        prepare();
        params.depth = c.depth;
        // Set after prepare, because the fixture's prepare puts the level back to 0 dB.
        path.level = c.levelDb;
        path.analyze(s.data(), params, nullptr);
        EXPECT_NEAR(path.gate, c.gate, 1e-3f) << c.depth << " " << c.levelDb;
        // The second condition runs this loop only for the cases with a closed gate, where the
        // amount must be 0 in each bin.
        for (int k = 0; k < path.bins && c.gate == 0.0f; ++k)
            ASSERT_EQ(path.amountCurve[(size_t) k], 0.0f) << k;
    }

    tuning.gateRangeDb = 0.0f;
    prepare();
    path.level = -200.0f;
    path.analyze(s.data(), params, nullptr);
    EXPECT_EQ(path.gate, 1.0f) << "no gate without a range";
}

TEST_F(EnvelopePathTest, SensitivityRaisesTheAmount)
{
    // Low enough that the amount has room to rise when the sensitivity is added.
    const auto s = spectrum(path, -40.0f);
    path.analyze(s.data(), params, nullptr);
    const auto plain = path.amountCurve;
    const std::vector<float> sens((size_t) path.bins, 10.0f);
    // Starts afresh, so the second result owes nothing to the first analysis.
    prepare();
    path.analyze(s.data(), params, sens.data());
    const auto at = (size_t) binOf(path, 2000.0);
    EXPECT_GT(plain[at], 0.0f);
    EXPECT_GT(path.amountCurve[at], plain[at]);
}

TEST_F(EnvelopePathTest, BandGainHoldsThenReleases)
{
    // Without power smoothing the cut vanishes as soon as the bump does.
    tuning.envSmoothMs = 0.0f;
    struct Case
    {
        float releaseScale;
        double holdMs, releaseMs;
    };
    // Both times scale with releaseScale: 120 ms of hold and 80 ms of release per unit.
    for (const Case c : { Case { 2.0f, 240.0, 160.0 }, Case { 1.0f, 120.0, 80.0 } })
    {
        prepare();
        params.depth = 1.0f;
        params.releaseScale = c.releaseScale;
        const auto bump = spectrum(path, 0.0f, { { 5000.0, 15.0f } });
        const auto flat = spectrum(path, 0.0f);
        const auto at = (size_t) binOf(path, 5000.0);

        path.analyze(bump.data(), params, nullptr);
        const float cut = path.gainCurve[at];
        ASSERT_LT(cut, -1.0f);
        // The hold is a whole number of updates, hence the tolerance of half a step. At scale 1,
        // 120 / 10.67 = 11.25 becomes 11 updates.
        EXPECT_NEAR(path.holdCount * path.stepMs, c.holdMs, 0.5 * path.stepMs);
        EXPECT_NEAR(path.releaseCoef, 1.0 - std::exp(-path.stepMs / c.releaseMs), 1e-6);

        for (int i = 0; i < path.holdCount; ++i)
        {
            path.analyze(flat.data(), params, nullptr);
            // Held means unchanged to the last bit, although the flat input already asks for no
            // cut.
            ASSERT_EQ(path.gainCurve[at], cut) << "held at update " << i;
        }
        float g = cut;
        const float ratio = (float) std::exp(-path.stepMs / c.releaseMs);
        // Goes on while the next product g * ratio is still below -0.005 dB. At scale 1 the ratio
        // is exp(-10.67 / 80) = 0.875 and the loop stops once g reaches -0.0057, so the update
        // after it is the one that snaps.
        while (g < -0.005f / ratio)
        {
            path.analyze(flat.data(), params, nullptr);
            g *= ratio;
            ASSERT_NEAR(path.gainCurve[at], g, 1e-3f * std::fabs(g));
        }
        path.analyze(flat.data(), params, nullptr);
        EXPECT_EQ(path.gainCurve[at], 0.0f) << "a gain above -0.005 dB snaps to 0";
    }
}

TEST_F(EnvelopePathTest, AttackScaleSetsTheAttackAndSmoothingTimes)
{
    struct Case
    {
        float attackScale;
        double attackMs, smoothMs;
    };
    // The attack time is attackScale^2.4 in ms: 0.19 ms at 0.5 and 5.28 ms at 2. The smoothing
    // time is 160 ms times the scale, but never longer than 160 ms, so a scale of 2 leaves it
    // alone.
    const Case cases[] = { { 1.0f, 1.0, 160.0 }, { 0.5f, std::pow(0.5, 2.4), 80.0 }, { 2.0f, std::pow(2.0, 2.4), 160.0 } };
    const auto s = spectrum(path, 0.0f);
    for (const auto& c : cases)
    {
        // No prepare between the cases: the coefficients must follow the parameters at the next
        // update.
        params.attackScale = c.attackScale;
        path.analyze(s.data(), params, nullptr);
        EXPECT_NEAR(path.attackCoef, 1.0 - std::exp(-path.stepMs / c.attackMs), 1e-6) << c.attackScale;
        EXPECT_NEAR(path.smoothCoef, 1.0 - std::exp(-path.stepMs / c.smoothMs), 1e-6) << c.attackScale;
    }
}

TEST_F(EnvelopePathTest, ResetRestartsThePowerSmoothingFromTheNextSpectrum)
{
    params.depth = 1.0f;
    run(spectrum(path, 0.0f, { { 5000.0, 15.0f } }), 20);
    ASSERT_LT(path.gainCurve[(size_t) binOf(path, 5000.0)], -1.0f);

    // The curves must read 0 straight after reset, before another spectrum is analyzed.
    path.reset();
    for (int k = 0; k < path.bins; ++k)
    {
        ASSERT_EQ(path.gainCurve[(size_t) k], 0.0f);
        ASSERT_EQ(path.excessCurve[(size_t) k], 0.0f);
        ASSERT_EQ(path.amountCurve[(size_t) k], 0.0f);
    }
    // Had the smoothed power kept the bump, the flat spectrum would still stand below it.
    run(spectrum(path, 0.0f), 1);
    for (int k = path.lowBin; k <= path.highBin; ++k)
    {
        ASSERT_EQ(path.gainCurve[(size_t) k], 0.0f) << k;
        ASSERT_NEAR(path.excessCurve[(size_t) k], 0.0f, 0.01f) << k;
    }
}

TEST_F(EnvelopePathTest, InactivePathLeavesItsOutputsAlone)
{
    tuning.envelopeOn = false;
    prepare();
    run(spectrum(path, 0.0f, { { 5000.0, 15.0f } }), 5);
    // An inactive path reports an open gate and leaves the curves at the zeros they had after
    // prepare.
    EXPECT_EQ(path.gate, 1.0f);
    for (int k = 0; k < path.bins; ++k)
    {
        ASSERT_EQ(path.amountCurve[(size_t) k], 0.0f);
        ASSERT_EQ(path.gainCurve[(size_t) k], 0.0f);
    }
}

TEST_F(EnvelopePathTest, WindowsAndReferenceWidthFollowSharpness)
{
    struct Case
    {
        float sharpness;
        double halfErb, refErb;
    };
    // Between the settings at 0 and 0.5 the widths are interpolated geometrically: at 0.25 the
    // half-width is sqrt(6 * 0.30945) = 1.36 ERB and the reference sqrt(24 * 20) = 21.9 ERB.
    const Case cases[] = { { 0.0f, 6.0, 24.0 }, { 0.25f, 0.5 * std::sqrt(12.0 * 0.6189), std::sqrt(24.0 * 20.0) },
                           { 0.5f, 0.30945, 20.0 }, { 1.0f, 0.075, 4.0 } };
    // Near 8 kHz even the widest window, about 7.9 kHz to either side, fits inside the spectrum,
    // so the widths below are not shortened by clipping.
    size_t j = 0;
    while (path.bandCentreHz[j] < 8000.0)
        ++j;
    const double centre = path.bandCentreHz[j];
    const double erbHz = 24.7 * (4.37 * centre / 1000.0 + 1.0);
    for (const auto& c : cases)
    {
        path.setWindows(c.sharpness);
        const double narrow = std::max(erbHz * c.halfErb / path.binHz, 0.5);
        const double wide = std::max(erbHz * 1.4876 * c.halfErb / path.binHz, 0.5);
        // Each end is rounded to a whole bin, so the two together may be off by one bin.
        EXPECT_NEAR(path.narrowLast[j] - path.narrowFirst[j], 2.0 * narrow, 1.0) << c.sharpness;
        EXPECT_NEAR(path.wideLast[j] - path.wideFirst[j], 2.0 * wide, 1.0) << c.sharpness;
        EXPECT_FLOAT_EQ(path.narrowInv[j], 1.0f / (float) (path.narrowLast[j] - path.narrowFirst[j] + 1));
        // The reference spans 2 * refRadius + 1 bands of 0.25 ERB, times 1.18. At sharpness 0 a
        // radius of 40 gives 81 * 0.295 = 23.9 ERB. The count is odd, so the result can miss by up
        // to one band.
        EXPECT_NEAR((2 * path.refRadius + 1) * 0.25 * 1.18, c.refErb, 0.25 * 1.18) << c.sharpness;
        const double bins = path.narrowLast[j] - path.narrowFirst[j] + 1;
        // Windows of fewer than 19.5 bins get a bias that grows as they shrink: 7 bins give
        // (sqrt(19.5 / 7) - 1) * 2 = 1.34 dB, 20 bins or more give 0.
        EXPECT_NEAR(path.biasDb[j], std::max(std::sqrt(19.5 / bins) - 1.0, 0.0) * 2.0, 1e-5) << c.sharpness;
    }
    // Windows stay inside the spectrum at its ends.
    path.setWindows(0.0f);
    EXPECT_GE(path.narrowFirst.front(), 1);
    EXPECT_LE(path.wideLast.back(), path.bins - 2);
}

TEST_F(EnvelopePathTest, ReferenceSmoothingIsThreeClippedBoxPasses)
{
    const auto n = (size_t) path.bandCount;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> dist(-30.0f, 10.0f);
    std::vector<float> a(n), b(n);
    for (size_t j = 0; j < n; ++j)
    {
        a[j] = dist(rng);
        b[j] = dist(rng);
    }
    // Direct reference version: near the ends the box is cut off and the sum divided by the bins
    // actually in it, so no zeros are mixed in. It sums in double, hence the small tolerance
    // below.
    auto expected = [&](std::vector<float> x) {
        const int r = path.refRadius;
        for (int pass = 0; pass < 3; ++pass)
        {
            std::vector<float> y(n);
            for (int j = 0; j < (int) n; ++j)
            {
                double sum = 0.0;
                int count = 0;
                for (int i = std::max(j - r, 0); i <= std::min(j + r, (int) n - 1); ++i, ++count)
                    sum += x[(size_t) i];
                y[(size_t) j] = (float) (sum / count);
            }
            x = y;
        }
        return x;
    };
    const auto wantA = expected(a);
    const auto wantB = expected(b);

    // inPlace and outB start as copies of the inputs, since the calls below use them as source and
    // destination at once.
    std::vector<float> out(n), scratch(n), inPlace = a, outA(n), outB = b;
    path.refSmooth(a.data(), out.data(), scratch.data());
    path.refSmooth(inPlace.data(), inPlace.data(), scratch.data());
    path.refSmooth2(a.data(), outA.data(), outB.data(), outB.data());
    for (size_t j = 0; j < n; ++j)
    {
        EXPECT_NEAR(out[j], wantA[j], 1e-4f) << j;
        // Exact, as working in place or smoothing two curves together must not change the
        // arithmetic for the first curve.
        EXPECT_EQ(inPlace[j], out[j]) << j;
        EXPECT_EQ(outA[j], out[j]) << j;
        EXPECT_NEAR(outB[j], wantB[j], 1e-4f) << j;
    }
}

TEST_F(EnvelopePathTest, AnalyzeAllocatesNothing)
{
    const auto a = spectrum(path, 0.0f, { { 5000.0, 15.0f }, { 900.0, 10.0f } });
    const auto b = spectrum(path, -20.0f, { { 3000.0, 12.0f } });
    const std::vector<float> sens((size_t) path.bins, 3.0f);
    // Opened only after the vectors above exist, because building them allocates.
    kirne::test::AllocationScope scope;
    for (int i = 0; i < 20; ++i)
    {
        // The parameters change on each pass, so windows, reference width and coefficients have to
        // be worked out again inside the counted scope.
        params.sharpness = 0.05f * (float) i;
        params.attackScale = 0.2f + 0.1f * (float) i;
        params.releaseScale = 2.0f - 0.05f * (float) i;
        params.depth = 0.05f * (float) i;
        path.analyze(i % 3 ? a.data() : b.data(), params, i % 2 ? sens.data() : nullptr);
    }
    path.reset();
    path.analyze(a.data(), params, nullptr);
    EXPECT_EQ(scope.count(), 0);
}
