/*
 * Checks how a GainShaper turns a list of spectral peaks into a gain curve in dB per bin. A peak's
 * depth goes through a law that yields its cut, a footprint spreads the cut over bins into target,
 * and attack, release and slew carry target over to smoothedCurve; merge then combines that with a
 * second curve. Later stages are switched off through tuning, followed by prepare, when a test
 * looks at an earlier one. Much of the state lasts from one update to the next, so tests that
 * compare runs prepare the shaper again.
 */
#include "AllocationCounter.h"
#include "GainShaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int fftSize = 2048;
constexpr double rate = 48000.0;
constexpr int perDecision = 512;
constexpr int bins = fftSize / 2 + 1;
// The range of bins handed to update. At 23.4375 Hz per bin, bin 768 is 18 kHz.
constexpr int lo = 2;
constexpr int hi = 768;

// fracBin keeps the exact position while bin is the nearest whole one: 100.25 gives bin 100. The
// default q of 30 is high enough to open the gated law's q ramp fully.
vesk::Peak peakAt(float fracBin, float depthDb, float widthBins = 1.0f, float q = 30.0f)
{
    vesk::Peak p;
    p.bin = (int) std::lround(fracBin);
    p.fracBin = fracBin;
    p.depthDb = depthDb;
    p.widthBins = widthBins;
    p.q = q;
    return p;
}

// Defaults: threshold 6.5 dB at selectivity 0.5; sharpness 1 narrows the knee to
// 2 dB so that from 1 dB of excess on the knee passes the excess unchanged.
struct GainShaperTest : ::testing::Test
{
    GainShaperTest() { prepare(); }

    // Only the sharpness of sharp is set here, so a depth or mode that a test has already chosen
    // survives another call.
    void prepare()
    {
        shaper.prepare(fftSize, rate, tuning, perDecision);
        sharp.sharpness = 1.0f;
    }

    vesk::Tuning tuning;
    vesk::GainShaper shaper;
    vesk::Params params;
    vesk::Params sharp;
};
} // namespace

TEST_F(GainShaperTest, LawIsZeroUpToTheOnsetAndFullFromSixDbOfExcess)
{
    struct Case
    {
        float excess;
        bool hard;
        float law;
    };
    // With the narrow knee the law rises from 0 at 4 dB of excess to 1 at 6 dB, so 5 dB gives 0.5.
    // Hard mode starts at 2.5 dB and ends at the same point: (4.25 - 2.5) / 3.5 = 0.5.
    const Case cases[] = {
        { 4.0f, false, 0.0f },  { 5.0f, false, 0.5f }, { 6.0f, false, 1.0f }, { 9.0f, false, 1.0f },
        { 2.5f, true, 0.0f },   { 6.0f, true, 1.0f },  { 4.25f, true, 0.5f }, { 0.0f, false, 0.0f },
    };
    for (const auto& c : cases)
    {
        sharp.hardMode = c.hard;
        EXPECT_NEAR(shaper.lawShape(6.5f + c.excess, sharp), c.law, 1e-5f) << c.excess << (c.hard ? " hard" : "");
    }
    sharp.hardMode = false;
    // Just 0.05 dB past the onset the law must already be above 0, which pins the onset from the
    // other side.
    EXPECT_GT(shaper.lawShape(6.5f + 4.05f, sharp), 0.0f);
    sharp.hardMode = true;
    EXPECT_GT(shaper.lawShape(6.5f + 2.55f, sharp), 0.0f);

    // At the threshold with the 7 dB knee of sharpness 0.5 the knee gives 0.875 dB, below the onset.
    EXPECT_EQ(shaper.lawShape(6.5f, params), 0.0f);
    // Selectivity moves the threshold by 6 dB per unit.
    params.selectivity = 1.0f;
    // The threshold is now 6.5 + 6 * 0.5 = 9.5 dB. A depth of 11.5 dB is only 2 dB above it, short
    // of the onset; 14.5 dB is 5 dB above it and gives 0.5 again.
    EXPECT_EQ(shaper.lawShape(6.5f + 5.0f, params), 0.0f);
    EXPECT_NEAR(shaper.lawShape(9.5f + 5.0f, params), 0.5f, 1e-5f);
}

TEST_F(GainShaperTest, WithoutOnsetTheLawRisesLinearly)
{
    tuning.onsetDb = 0.0f;
    prepare();
    // With the onset at 0 the law is excess / 6, so 3 dB gives 0.5, and it stays at 1 beyond 6 dB.
    EXPECT_NEAR(shaper.lawShape(6.5f + 3.0f, sharp), 0.5f, 1e-6f);
    EXPECT_NEAR(shaper.lawShape(6.5f + 12.0f, sharp), 1.0f, 1e-6f);
}

TEST_F(GainShaperTest, PlainCutScalesWithDepthAndHardMode)
{
    struct Case
    {
        float depth;
        bool hard;
        float cutDb;
    };
    // 10 dB of excess puts the law at 1, so the cut is 12 dB times depth^1.2, and half as much
    // again in hard mode. Depth 0.5 gives 12 * 0.435 = 5.2 dB.
    const Case cases[] = {
        { 1.0f, false, 12.0f },
        { 1.0f, true, 18.0f },
        { 0.0f, false, 0.0f },
        { 0.0f, true, 0.0f },
        { 0.5f, false, 12.0f * std::pow(0.5f, 1.2f) },
    };
    for (const auto& c : cases)
    {
        params.depth = c.depth;
        params.hardMode = c.hard;
        EXPECT_NEAR(shaper.depthFor(6.5f + 10.0f, params), c.cutDb, 1e-4f) << c.depth << (c.hard ? " hard" : "");
        EXPECT_EQ(shaper.depthFor(6.5f, params), 0.0f);
    }
}

TEST_F(GainShaperTest, GatedCutNeedsQAndDepthWhereTheWeightIsLow)
{
    std::vector<float> amount((size_t) bins, 1.0f), weight((size_t) bins, 0.0f);
    // Bin 100 has full weight, bin 200 half, and the other bins none, so the bin a case picks
    // decides how strictly q and depth are tested.
    weight[100] = 1.0f;
    weight[200] = 0.5f;
    // The base cut is 3 dB, scaled by sharpness and by 1.5 in hard mode. Without weight it is
    // multiplied by two ramps, q from 12 to 24 and depth from 17 to 21 dB: q 18 and 19 dB give 3 *
    // 0.5 * 0.5 = 0.75. With both ramps closed, a weight of 0.5 still lets 1.5 dB through.
    struct Case
    {
        int bin;
        float q, depthDb, sharpness;
        bool hard;
        float cutDb;
    };
    // The law is 1 for every depth below (all are more than 6 dB above the threshold).
    const Case cases[] = {
        { 100, 2.0f, 14.0f, 0.5f, false, 3.0f }, // full weight: every peak, by the law alone
        { 100, 2.0f, 14.0f, 0.5f, true, 4.5f },
        { 100, 2.0f, 14.0f, 0.0f, false, 0.0f }, // sharpness factor 0 … 1 … 4
        { 100, 2.0f, 14.0f, 0.25f, false, 1.5f },
        { 100, 2.0f, 14.0f, 1.0f, false, 12.0f },
        { 300, 24.0f, 21.0f, 0.5f, false, 3.0f }, // weight 0: only high Q and depth
        { 300, 40.0f, 30.0f, 0.5f, false, 3.0f },
        { 300, 12.0f, 30.0f, 0.5f, false, 0.0f },
        { 300, 40.0f, 17.0f, 0.5f, false, 0.0f },
        { 300, 18.0f, 19.0f, 0.5f, false, 0.75f }, // both ramps half way
        { 200, 12.0f, 17.0f, 0.5f, false, 1.5f },  // half weight, ramps closed
        { -4, 40.0f, 30.0f, 0.5f, false, 3.0f },   // bins outside the curve read its ends
        { bins + 7, 40.0f, 30.0f, 0.5f, false, 3.0f },
    };
    for (const auto& c : cases)
    {
        // For bins -4 and bins + 7 the lookup must be limited to the curves' ends, where the
        // amount is 1 and the weight 0; otherwise it would read outside the vectors.
        vesk::Peak p = peakAt((float) c.bin, c.depthDb, 1.0f, c.q);
        params.sharpness = c.sharpness;
        params.hardMode = c.hard;
        EXPECT_NEAR(shaper.gatedDepth(p, params, amount.data(), weight.data()), c.cutDb, 1e-4f)
            << "bin " << c.bin << " q " << c.q << " depth " << c.depthDb << " sharpness " << c.sharpness;
    }

    // The user depth reaches the gated law only through the amount.
    params = {};
    params.depth = 0.0f;
    std::fill(amount.begin(), amount.end(), 0.0f);
    EXPECT_EQ(shaper.gatedDepth(peakAt(100.0f, 30.0f), params, amount.data(), weight.data()), 0.0f);
    // params.depth is still 0, yet half the amount gives half of the 3 dB cut.
    amount[100] = 0.5f;
    EXPECT_NEAR(shaper.gatedDepth(peakAt(100.0f, 30.0f), params, amount.data(), weight.data()), 1.5f, 1e-5f);
}

TEST_F(GainShaperTest, FootprintHasFlatTopAndRaisedCosineSkirt)
{
    // With cross-bin smoothing, ballistics and slew off, one update shows the bare footprint.
    tuning.curveSmoothOn = false;
    tuning.ballisticsOn = false;
    tuning.slewOn = false;
    prepare();
    sharp.depth = 1.0f;
    // Width 1 at sharpness 1: half-width max(1, 3) = 3 bins, flat top 0.5 bin.
    const vesk::Peak p = peakAt(100.25f, 6.5f + 10.0f);
    shaper.update(&p, 1, sharp, lo, hi, nullptr, nullptr);

    const float pi = 3.14159265f;
    for (int k = 90; k <= 110; ++k)
    {
        const float d = std::fabs(k - 100.25f);
        // The distance is taken from the fractional position, so the footprint is not symmetric
        // about bin 100. Bin 102 is 1.75 bins away, half way down the skirt: (1.75 - 0.5) / 2.5 =
        // 0.5 gives a cosine of 0 and a cut of 6 dB.
        const float shape = d <= 0.5f ? 1.0f : (d < 3.0f ? 0.5f * (1.0f + std::cos(pi * (d - 0.5f) / 2.5f)) : 0.0f);
        EXPECT_NEAR(shaper.target[(size_t) k], -12.0f * shape, 1e-4f) << k;
        EXPECT_EQ(shaper.smoothedCurve[(size_t) k], shaper.target[(size_t) k]) << k;
    }

    // A broad peak at sharpness 0: half-width 3·4 = 12 bins, flat top min(7.2, 2) = 2 bins.
    vesk::Params broad = sharp;
    broad.sharpness = 0.0f;
    const vesk::Peak wide = peakAt(300.0f, 30.0f, 4.0f);
    shaper.update(&wide, 1, broad, lo, hi, nullptr, nullptr);
    const float cut = shaper.depthFor(30.0f, broad);
    // Bin 302 is the last on the flat top, 303 the first on the skirt, 311 the last with a cut; at
    // 312, exactly one half-width away, the cosine has reached 0.
    EXPECT_NEAR(shaper.target[302], -cut, 1e-4f);
    EXPECT_LT(shaper.target[303], -0.5f * cut);
    EXPECT_LT(shaper.target[311], 0.0f);
    EXPECT_EQ(shaper.target[312], 0.0f);
    EXPECT_EQ(shaper.target[100], 0.0f) << "the previous decision's target is cleared";
}

TEST_F(GainShaperTest, OverlappingPeaksTakeTheDeeperCutNotTheSum)
{
    tuning.curveSmoothOn = false;
    tuning.ballisticsOn = false;
    tuning.slewOn = false;
    prepare();
    sharp.depth = 1.0f;
    const vesk::Peak a = peakAt(100.0f, 6.5f + 10.0f); // 12 dB
    const vesk::Peak b = peakAt(102.0f, 6.5f + 5.0f);  // 6 dB
    vesk::Peak both[] = { a, b };
    shaper.update(both, 2, sharp, lo, hi, nullptr, nullptr);
    // Copied, since each update rewrites target.
    const std::vector<float> together = shaper.target;

    shaper.update(&a, 1, sharp, lo, hi, nullptr, nullptr);
    const std::vector<float> first = shaper.target;
    shaper.update(&b, 1, sharp, lo, hi, nullptr, nullptr);
    const std::vector<float> second = shaper.target;
    for (size_t k = 0; k < (size_t) bins; ++k)
        EXPECT_EQ(together[k], std::min(first[k], second[k])) << k;
    // Both peaks must reach bin 101, or the comparison above would not cover a real overlap.
    EXPECT_LT(second[101], 0.0f);
    EXPECT_LT(first[101], 0.0f);
}

TEST_F(GainShaperTest, PeaksAreSkippedWhenProtectedTooShallowOrOutsideTheRange)
{
    sharp.depth = 1.0f;
    vesk::Peak guarded = peakAt(100.0f, 30.0f);
    guarded.isProtected = true;
    // 4 dB of excess is exactly the onset, where the law is still 0.
    const vesk::Peak faint = peakAt(200.0f, 6.5f + 4.0f);
    const vesk::Peak outside = peakAt(hi + 10.0f, 30.0f);
    // One bin inside the lower limit, so its footprint reaches below lo and has to be cut off
    // there.
    const vesk::Peak edge = peakAt(lo + 1.0f, 30.0f);
    vesk::Peak all[] = { guarded, faint, outside, edge };
    shaper.update(all, 4, sharp, lo, hi, nullptr, nullptr);

    for (int k = 0; k < bins; ++k)
    {
        // Only the edge peak may leave a cut, and it stays well below bin 20.
        if (k < lo || k > 20)
        {
            EXPECT_EQ(shaper.target[(size_t) k], 0.0f) << k;
        }
        EXPECT_LE(shaper.smoothedCurve[(size_t) k], 0.0f) << k;
    }
    EXPECT_LT(shaper.target[(size_t) lo], 0.0f) << "the cut at the range's edge is kept inside it";
}

TEST_F(GainShaperTest, CrossBinSmoothingOnlyDeepens)
{
    tuning.ballisticsOn = false;
    tuning.slewOn = false;
    tuning.curveSmoothOn = false;
    prepare();
    sharp.depth = 1.0f;
    vesk::Peak peaks[] = { peakAt(100.0f, 20.0f), peakAt(107.0f, 12.0f), peakAt(lo, 20.0f) };
    shaper.update(peaks, 3, sharp, lo, hi, nullptr, nullptr);
    // The curve before smoothing, kept as the input for the expected values below.
    const std::vector<float> raw = shaper.target;

    tuning.curveSmoothOn = true;
    prepare();
    shaper.update(peaks, 3, sharp, lo, hi, nullptr, nullptr);
    for (int k = lo; k <= hi; ++k)
    {
        const auto i = (size_t) k;
        // At the centre of a peak the weighted mean is shallower, 0.5 * -12 - 0.5 * 10.85 = -11.4
        // dB, so the minimum keeps the full -12 dB. At bin 103, where the raw curve is 0, the
        // neighbour's -4.1 dB brings in about -1 dB.
        const float expected = std::min(0.25f * raw[i - 1] + 0.5f * raw[i] + 0.25f * raw[i + 1], raw[i]);
        EXPECT_NEAR(shaper.target[i], expected, 1e-5f) << k;
        EXPECT_EQ(shaper.smoothedCurve[i], shaper.target[i]) << k;
    }
    EXPECT_LT(shaper.target[103], raw[103]) << "the skirt next to an empty bin deepens";
}

TEST_F(GainShaperTest, AttackReleaseAndSlewShapeAStepInTheTarget)
{
    sharp.depth = 1.0f;
    const vesk::Peak p = peakAt(100.0f, 40.0f); // 12 dB, flat over bin 100
    const double updateMs = 512 * 1000.0 / 48000.0;
    EXPECT_NEAR(shaper.slewStep, 0.3 * updateMs, 1e-5);

    // Gives 20 decisions with the peak and 20 without, and records the gain at its centre. It
    // prepares first, so each trace starts from 0.
    auto run = [&](bool ballistics, bool slew, const vesk::Params& prm) {
        tuning.ballisticsOn = ballistics;
        tuning.slewOn = slew;
        prepare();
        std::vector<float> trace;
        for (int i = 0; i < 40; ++i)
        {
            shaper.update(&p, i < 20 ? 1 : 0, prm, lo, hi, nullptr, nullptr);
            trace.push_back(shaper.smoothedCurve[100]);
        }
        return trace;
    };

    // Ballistics alone: one-pole towards the target, 40 ms attack, 220 ms release.
    const float attack = (float) (1.0 - std::exp(-updateMs / 40.0));
    const float release = (float) (1.0 - std::exp(-updateMs / 220.0));
    auto trace = run(true, false, sharp);
    float v = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        const float u = i < 20 ? -12.0f : 0.0f;
        // The coefficient is chosen by direction. The first attack step is 12 * 0.234 = 2.8 dB,
        // while the first release step is only 12 * 0.047 = 0.57 dB.
        v += (u - v) * (i < 20 ? attack : release);
        EXPECT_NEAR(trace[(size_t) i], v, 1e-4f) << i;
    }

    // Slew alone: straight lines of 3.2 dB per decision, never above 0.
    trace = run(false, true, sharp);
    const float step = 0.3f * (float) updateMs;
    for (int i = 0; i < 40; ++i)
    {
        // Downwards the values are -3.2, -6.4, -9.6 and then -12, because the last step stops at
        // the target instead of running on to -12.8.
        const float expected = i < 20 ? std::max(-step * (float) (i + 1), -12.0f) : std::min(-12.0f + step * (float) (i - 19), 0.0f);
        EXPECT_NEAR(trace[(size_t) i], expected, 1e-4f) << i;
    }

    // Both: the attack's first step towards 18 dB (4.2 dB) is limited by the slew.
    vesk::Params hard = sharp;
    hard.hardMode = true;
    trace = run(true, true, hard);
    // The limit must hold in both directions, so this also covers the change from attack to
    // release at decision 20.
    for (int i = 1; i < 40; ++i)
        EXPECT_LE(std::fabs(trace[(size_t) i] - trace[(size_t) i - 1]), step + 1e-5f) << i;
    EXPECT_NEAR(trace[0], -step, 1e-5f);

    // Neither: the target itself.
    trace = run(false, false, sharp);
    EXPECT_EQ(trace[0], -12.0f);
    EXPECT_EQ(trace[20], 0.0f);
}

TEST_F(GainShaperTest, TimeScalesChangeTheCoefficients)
{
    const double updateMs = 512 * 1000.0 / 48000.0;
    const vesk::Peak p = peakAt(100.0f, 40.0f);
    struct Case
    {
        float attackScale, releaseScale;
        double attackMs, releaseMs;
    };
    // The times are 40 and 220 ms times their scales. Scales of 0 and -1 act as 0.01, giving 0.4
    // and 2.2 ms, so a time constant never becomes zero or negative.
    const Case cases[] = { { 0.5f, 1.0f, 20.0, 220.0 }, { 2.0f, 0.5f, 80.0, 110.0 }, { 0.0f, -1.0f, 0.4, 2.2 }, { 1.0f, 1.0f, 40.0, 220.0 } };
    for (const auto& c : cases)
    {
        sharp.attackScale = c.attackScale;
        sharp.releaseScale = c.releaseScale;
        // The coefficients are worked out again in update, so changed scales take effect without
        // another prepare.
        shaper.update(&p, 1, sharp, lo, hi, nullptr, nullptr);
        EXPECT_NEAR(shaper.attackCoef, 1.0 - std::exp(-updateMs / c.attackMs), 1e-6) << c.attackScale;
        EXPECT_NEAR(shaper.releaseCoef, 1.0 - std::exp(-updateMs / c.releaseMs), 1e-6) << c.releaseScale;
    }
}

TEST_F(GainShaperTest, MergeTakesTheDeeperCurveInsideItsRange)
{
    sharp.depth = 1.0f;
    tuning.ballisticsOn = false;
    tuning.slewOn = false;
    prepare();
    const vesk::Peak p = peakAt(100.0f, 40.0f);
    shaper.update(&p, 1, sharp, lo, hi, nullptr, nullptr);
    EXPECT_FALSE(shaper.merged);

    std::vector<float> broad((size_t) bins, -4.0f);
    // The second curve is -4 dB in each bin, so the range 18 to 400 alone decides where it can
    // show.
    shaper.merge(broad.data(), 18, 400);
    EXPECT_TRUE(shaper.merged);
    for (int k = 0; k < bins; ++k)
    {
        const float own = shaper.smoothedCurve[(size_t) k];
        const float expected = k >= 18 && k <= 400 ? std::min(own, -4.0f) : own;
        EXPECT_EQ(shaper.mergedCurve[(size_t) k], expected) << k;
    }
    EXPECT_EQ(shaper.mergedCurve[100], -12.0f);
    EXPECT_EQ(shaper.mergedCurve[200], -4.0f);
    // Outside the merge range the second curve is ignored, although it holds -4 dB there as well.
    EXPECT_EQ(shaper.mergedCurve[500], 0.0f);

    shaper.update(&p, 1, sharp, lo, hi, nullptr, nullptr);
    EXPECT_FALSE(shaper.merged) << "every update starts unmerged";
}

TEST_F(GainShaperTest, ResetClearsTheCurves)
{
    sharp.depth = 1.0f;
    const vesk::Peak p = peakAt(100.0f, 40.0f);
    std::vector<float> broad((size_t) bins, -4.0f);
    shaper.update(&p, 1, sharp, lo, hi, nullptr, nullptr);
    // Merging first fills mergedCurve, so the check after reset has something to clear in each of
    // the three curves.
    shaper.merge(broad.data(), lo, hi);
    shaper.reset();
    EXPECT_FALSE(shaper.merged);
    for (size_t k = 0; k < (size_t) bins; ++k)
    {
        ASSERT_EQ(shaper.target[k], 0.0f);
        ASSERT_EQ(shaper.smoothedCurve[k], 0.0f);
        ASSERT_EQ(shaper.mergedCurve[k], 0.0f);
    }
}

TEST_F(GainShaperTest, UpdateAndMergeAllocateNothing)
{
    std::vector<vesk::Peak> peaks;
    // The 48 peaks run from bin 10 to bin 729, inside the cut range, with mixed depths, widths and
    // q values. The vectors are filled before the counting starts.
    for (int i = 0; i < 48; ++i)
        peaks.push_back(peakAt(10.0f + 15.3f * (float) i, 8.0f + (float) (i % 20), 1.0f + (float) (i % 5), 6.0f + (float) i));
    std::vector<float> amount((size_t) bins, 0.7f), weight((size_t) bins, 0.4f), broad((size_t) bins, -2.0f);

    kirne::test::AllocationScope scope;
    for (int i = 0; i < 10; ++i)
    {
        params.attackScale = 0.5f + 0.1f * (float) i;
        // Every other pass leaves out the amount curve, so update is counted both with and without
        // it.
        shaper.update(peaks.data(), 48, params, lo, hi, i % 2 ? amount.data() : nullptr, weight.data());
        shaper.merge(broad.data(), 18, hi);
    }
    EXPECT_EQ(scope.count(), 0);
    // Shows that the counted calls did real work: the second curve alone requires -2 dB or less at
    // bin 300.
    EXPECT_LT(shaper.mergedCurve[300], 0.0f);
}
