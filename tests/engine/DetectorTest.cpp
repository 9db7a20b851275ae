#include "AllocationCounter.h"
#include "Detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// A detector as the channel engine prepares it: one decision every second hop.
struct DetectorAt
{
    explicit DetectorAt(int n = 2048, vesk::Tuning t = {})
    {
        t.fftSize = n;
        det.prepare(n, rate, t, 2 * n / t.overlap);
    }
    vesk::Detector det;
};

// Pink-noise floor in dB (3 dB per octave down) with a random ripple of ±ripple dB.
std::vector<float> pinkFloor(int bins, std::mt19937& rng, float ripple)
{
    std::uniform_real_distribution<float> jitter(-ripple, ripple);
    std::vector<float> r((size_t) bins);
    for (int k = 0; k < bins; ++k)
        r[(size_t) k] = -10.0f * std::log10((float) std::max(k, 1)) + jitter(rng);
    return r;
}

// A sine between bins: its level at bin, 6 dB less in the two neighbours.
void addSine(std::vector<float>& r, int bin, float levelDb)
{
    r[(size_t) bin] += levelDb;
    r[(size_t) bin - 1] += levelDb - 6.0f;
    r[(size_t) bin + 1] += levelDb - 6.0f;
}
} // namespace

TEST(Detector, ConstantsAt48kHzAnd2048)
{
    const DetectorAt a;
    const vesk::Detector& d = a.det;
    EXPECT_EQ(d.bins, 1025);
    EXPECT_FLOAT_EQ(d.binHz, 23.4375f);
    EXPECT_EQ(d.lowBin, 2);
    EXPECT_EQ(d.highBin, 768);
    EXPECT_EQ(d.tonalTopBin, 10);
    EXPECT_EQ(d.tonalCount, 9);
    EXPECT_EQ(d.spacing, 4);
    EXPECT_EQ(d.window, 15);
    EXPECT_EQ(d.need, 13);
    EXPECT_EQ(d.harmonicHold, 23);
    EXPECT_EQ(d.lowHold, 23);
    EXPECT_FLOAT_EQ(d.riseStep, 20.0f * 512.0f / 48000.0f);
    EXPECT_FLOAT_EQ(d.fallStep, 24.0f * 512.0f / 48000.0f);
    EXPECT_TRUE(d.harmonicMarkingOn);

    // Neighbourhoods: low bins widened towards 500 Hz, high bins by a third of an
    // octave; the exclusion at least ±2 bins or ±1/24 octave.
    struct Row
    {
        int bin, refLo, refHi, exclLo, exclHi;
    };
    const Row rows[] = {
        { 2, 1, 20, 1, 4 },
        { 5, 1, 18, 3, 7 },
        { 100, 79, 126, 97, 103 },
        { 768, 609, 968, 746, 791 },
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.bin);
        EXPECT_EQ(d.refLo[(size_t) r.bin], r.refLo);
        EXPECT_EQ(d.refHi[(size_t) r.bin], r.refHi);
        EXPECT_EQ(d.exclLo[(size_t) r.bin], r.exclLo);
        EXPECT_EQ(d.exclHi[(size_t) r.bin], r.exclHi);
    }
}

TEST(Detector, ConstantsFollowFftSizeAndTuning)
{
    const DetectorAt small(1024), large(4096);
    EXPECT_EQ(small.det.lowBin, 2);
    EXPECT_EQ(small.det.highBin, 384);
    EXPECT_EQ(large.det.lowBin, 4);
    EXPECT_EQ(large.det.highBin, 1536);
    EXPECT_EQ(large.det.tonalTopBin, 21);

    vesk::Tuning t;
    t.tonalOn = false;
    t.likelihoodMark = 0.0f;
    const DetectorAt plain(2048, t);
    EXPECT_EQ(plain.det.tonalTopBin, plain.det.lowBin - 1);
    EXPECT_EQ(plain.det.tonalCount, 0);
    EXPECT_FALSE(plain.det.harmonicMarkingOn);
}

TEST(Detector, SineInPinkNoiseRisesAtTheSlewLimit)
{
    DetectorAt a;
    vesk::Detector& d = a.det;
    std::mt19937 rng(7);
    const int bin = 43; // about 1 kHz
    std::vector<float> r;

    // Rise: from 0 at 20 dB/s until it meets the prominence.
    float previous = 0.0f;
    for (int k = 1; k <= 200; ++k)
    {
        r = pinkFloor(d.bins, rng, 1.5f);
        addSine(r, bin, 20.0f);
        d.analyze(r.data());
        const float s = d.slewedDepth[(size_t) bin];
        ASSERT_LE(s - previous, d.riseStep + 1e-4f);
        if (k == 47) // half a second: 10 dB
        {
            EXPECT_NEAR(s, 47.0f * d.riseStep, 1e-3f);
        }
        previous = s;
    }
    EXPECT_NEAR(d.prominence[(size_t) bin], 20.0f, 1.0f);
    EXPECT_NEAR(d.depth[(size_t) bin], d.prominence[(size_t) bin], 1e-3f);

    // Fall: the sine stops; the slewed depth falls by at most 24 dB/s, and at
    // that rate while the prominence lies far below it.
    const float top = previous;
    for (int k = 1; k <= 40; ++k)
    {
        r = pinkFloor(d.bins, rng, 1.5f);
        d.analyze(r.data());
        const float s = d.slewedDepth[(size_t) bin];
        ASSERT_LE(previous - s, d.fallStep + 1e-4f);
        ASSERT_LE(d.depth[(size_t) bin], d.prominence[(size_t) bin] + 1e-4f);
        previous = s;
    }
    EXPECT_NEAR(previous, top - 40.0f * d.fallStep, 0.05f);
}

TEST(Detector, DepthNeverExceedsSixtyDb)
{
    DetectorAt a;
    vesk::Detector& d = a.det;
    std::mt19937 rng(3);
    float most = 0.0f;
    for (int k = 0; k < 400; ++k)
    {
        auto r = pinkFloor(d.bins, rng, 1.0f);
        addSine(r, 200, 90.0f);
        d.analyze(r.data());
        most = std::max(most, d.slewedDepth[200]);
    }
    EXPECT_GT(d.prominence[200], 80.0f);
    EXPECT_FLOAT_EQ(most, 60.0f);
    EXPECT_FLOAT_EQ(d.depth[200], 60.0f);
}

// A 30 dB peak with a 20 dB shelf on its low side: above 2 kHz its prominence is
// capped at 4 dB above the shelf; below 2 kHz it is measured against the mean.
TEST(Detector, SideCapAboveTwoKilohertz)
{
    struct Case
    {
        int bin;        // the peak
        int shelfFrom;  // first bin of the low-side shelf (refLo)
        int shelfTo;    // last bin of the shelf (exclLo - 1)
        float expected; // prominence
    };
    const Case cases[] = {
        { 120, 95, 115, 4.0f + 30.0f - 20.0f },      // 2812 Hz: capped
        { 60, 47, 57, 30.0f - 11.0f * 20.0f / 25.0f } // 1406 Hz: 25 reference bins, 11 of them on the shelf
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bin);
        DetectorAt a;
        vesk::Detector& d = a.det;
        ASSERT_EQ(d.refLo[(size_t) c.bin], c.shelfFrom);
        ASSERT_EQ(d.exclLo[(size_t) c.bin], c.shelfTo + 1);
        std::vector<float> r((size_t) d.bins, 0.0f);
        for (int k = c.shelfFrom; k <= c.shelfTo; ++k)
            r[(size_t) k] = 20.0f;
        r[(size_t) c.bin] = 30.0f;
        d.analyze(r.data());
        EXPECT_NEAR(d.prominence[(size_t) c.bin], c.expected, 1e-4f);
    }
}

// Fewer than 4 reference bins outside the exclusion: no prominence at all.
TEST(Detector, NarrowReferenceGivesNoProminence)
{
    struct Case
    {
        int refMinBins;
        float expected;
    };
    const Case cases[] = { { 2, 0.0f }, { 3, 0.0f }, { 4, 10.0f } }; // 0, 2 and 4 bins left
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.refMinBins);
        vesk::Tuning t;
        t.refOctaves = 0.001f;
        t.exclOctaves = 0.001f;
        t.refLowWidenHz = 0.0f;
        t.refMinBins = c.refMinBins;
        DetectorAt a(2048, t);
        vesk::Detector& d = a.det;
        std::vector<float> r((size_t) d.bins, 0.0f);
        r[100] = 10.0f;
        d.analyze(r.data());
        EXPECT_FLOAT_EQ(d.prominence[100], c.expected);
        if (c.expected == 0.0f)
        {
            vesk::Peak peaks[4];
            EXPECT_EQ(d.findPeaks(r.data(), 0.0f, 12.0f, peaks, 4, nullptr), 0);
        }
    }
}

// Partials at 187.5, 375, 562.5 and 750 Hz form a series; their bins stop
// slewing and are reported protected, while a lone peak is cut as usual.
TEST(Detector, HarmonicMarkedBinsAreProtected)
{
    DetectorAt a;
    vesk::Detector& d = a.det;
    std::vector<float> r((size_t) d.bins, 0.0f);
    for (int bin : { 8, 16, 24, 32 })
        r[(size_t) bin] = 20.0f;
    r[62] = 20.0f; // 1453 Hz, no member
    for (int k = 0; k < 10; ++k)
        d.analyze(r.data());

    // Accepted three times: from 187.5 Hz as partial 1, 375 Hz as 2 and 562.5 Hz as 3.
    EXPECT_EQ(d.seriesFound, 3);
    EXPECT_EQ(d.maxSeriesMembers, 4);
    vesk::Peak peaks[48];
    const int n = d.findPeaks(r.data(), 0.0f, 1.0f, peaks, 48, nullptr);
    for (int bin : { 8, 16, 24, 32, 62 })
    {
        SCOPED_TRACE(bin);
        const vesk::Peak* peak = std::find_if(peaks, peaks + n, [bin](const vesk::Peak& p) { return p.bin == bin; });
        ASSERT_NE(peak, peaks + n);
        const bool member = bin != 62;
        EXPECT_EQ(peak->isProtected, member);
        EXPECT_EQ(d.slewedDepth[(size_t) bin] == 0.0f, member);
        EXPECT_EQ(d.harmonicMarks[(size_t) bin] > 0, member);
    }
}

struct LowMarkCase
{
    int lowZoneTop;
    int markLimit;
    std::vector<int> marked; // bins carrying a low mark
};

// A strong low partial (more than 24 dB above its reference) at bin 5 and at
// bin 10, over a floor that never stays steady.
TEST(Detector, StrongLowPeaksAreMarkedOnlyInsideTheLowZone)
{
    const LowMarkCase cases[] = {
        { -1, 0, {} },                   // low protect off
        { 10, 11, { 4, 5, 6, 9, 10, 11 } }, // the default zone reaches bin 11
        { 5, 5, { 4, 5 } },              // zone and marks end at bin 5
    };
    for (const LowMarkCase& c : cases)
    {
        SCOPED_TRACE(c.lowZoneTop);
        DetectorAt a;
        vesk::Detector& d = a.det;
        std::mt19937 rng(11);
        for (int k = 0; k < 3; ++k)
        {
            d.lowZoneTop = c.lowZoneTop;
            d.markLimit = c.markLimit;
            d.lowProtectOff = c.lowZoneTop < 0;
            auto r = pinkFloor(d.bins, rng, 3.0f);
            r[5] += 40.0f;
            r[10] += 40.0f;
            d.analyze(r.data());
        }
        for (int bin = 0; bin < 20; ++bin)
        {
            const bool expect = std::find(c.marked.begin(), c.marked.end(), bin) != c.marked.end();
            EXPECT_EQ(d.lowMarks[(size_t) bin] > 0, expect) << "bin " << bin;
            if (expect)
            {
                EXPECT_EQ(d.slewedDepth[(size_t) bin], 0.0f) << "bin " << bin;
            }
        }
    }
}

// A steady low partial too weak for the strong-peak rule is protected once its
// three-bin level has been steady in 13 of the last 15 decisions; a wobbling one
// never is, and with low protect off nothing is.
TEST(Detector, SteadyLowPartialsAreMarked)
{
    struct Case
    {
        int lowZoneTop;
        float wobbleDb;
        bool marked;
    };
    const Case cases[] = { { 10, 0.0f, true }, { 10, 4.0f, false }, { -1, 0.0f, false } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lowZoneTop << " " << c.wobbleDb);
        DetectorAt a;
        vesk::Detector& d = a.det;
        std::mt19937 rng(5);
        const auto decide = [&](int k) {
            d.lowZoneTop = c.lowZoneTop;
            d.markLimit = 11;
            auto r = pinkFloor(d.bins, rng, 6.0f);
            for (int bin : { 5, 6, 7 })
                r[(size_t) bin] = -10.0f * std::log10((float) bin);
            r[6] += 15.0f + ((k % 3) == 0 ? c.wobbleDb : 0.0f);
            d.analyze(r.data());
        };
        // Curvature flags start at the 9th decision; 13 of them are needed.
        for (int k = 0; k < 20; ++k)
            decide(k);
        EXPECT_EQ(d.lowMarks[6], 0);
        for (int k = 20; k < 40; ++k)
            decide(k);
        EXPECT_EQ(d.lowMarks[6] > 0, c.marked);
        if (c.marked)
        {
            EXPECT_EQ(d.lowMarks[6], d.lowHold);
        }
        for (int bin : { 2, 3, 10 })
            EXPECT_EQ(d.lowMarks[(size_t) bin], 0) << "noise bin " << bin;
    }
}

TEST(Detector, ResetStartsTheSmoothingAfresh)
{
    DetectorAt a;
    vesk::Detector& d = a.det;
    std::vector<float> loud((size_t) d.bins, 20.0f), quiet((size_t) d.bins, -40.0f);
    for (int k = 0; k < 5; ++k)
        d.analyze(loud.data());
    d.reset();
    EXPECT_EQ(d.likelihood[50], 1.0f);
    d.analyze(quiet.data());
    EXPECT_EQ(d.smoothed[50], -40.0f);
    EXPECT_EQ(d.peakHold[50], -40.0f);
    EXPECT_EQ(d.longAverage[50], -40.0f);
}

// After a 60 dB step at one bin and back: the smoothed level moves by its 120 ms
// coefficient, the peak hold then falls by 8 dB/s and the long average takes the
// 800 ms coefficient; without the bass analysis neither is kept.
TEST(Detector, PeakHoldAndLongAverageFollowTheSmoothedSpectrum)
{
    const double t = 512.0 / 48000.0; // seconds per decision
    const float smoothCoef = (float) (1.0 - std::exp(-1000.0 * t / 120.0));
    const float longCoef = (float) (1.0 - std::exp(-1000.0 * t / 800.0));
    const float holdDecay = (float) (8.0 * t);
    for (bool bassOn : { true, false })
    {
        SCOPED_TRACE(bassOn);
        vesk::Tuning tuning;
        tuning.bassOn = bassOn;
        DetectorAt a(2048, tuning);
        vesk::Detector& d = a.det;
        std::vector<float> quiet((size_t) d.bins, 0.0f), loud = quiet;
        loud[50] = 60.0f;
        d.analyze(quiet.data());
        d.analyze(loud.data());
        const float top = d.smoothed[50];
        EXPECT_NEAR(top, 60.0f * smoothCoef, 1e-4f);
        EXPECT_NEAR(d.peakHold[50], bassOn ? top : 0.0f, 1e-5f);
        EXPECT_NEAR(d.longAverage[50], bassOn ? top * longCoef : 0.0f, 1e-5f);

        for (int k = 0; k < 10; ++k)
            d.analyze(quiet.data());
        ASSERT_LT(d.smoothed[50], top - 10.0f * holdDecay);
        EXPECT_NEAR(d.peakHold[50], bassOn ? top - 10.0f * holdDecay : 0.0f, 1e-4f);
        EXPECT_EQ(d.peakHold[200], 0.0f);
    }
}

namespace
{
// A detector whose prominence and depth curves are set by hand.
struct DetectorPeaks : testing::Test
{
    DetectorAt a;
    vesk::Detector& d = a.det;
    std::vector<float> unused = std::vector<float>((size_t) d.bins, 0.0f);

    void peakAt(int bin, float depthDb)
    {
        d.prominence[(size_t) bin] = depthDb;
        d.depth[(size_t) bin] = depthDb;
    }
    int find(vesk::Peak* out, int max, const float* sens = nullptr, float threshold = 6.5f, float knee = 7.0f)
    {
        return d.findPeaks(unused.data(), threshold, knee, out, max, sens);
    }
};
} // namespace

// 65 local maxima of equal depth: the list keeps the first 64 (the first of
// equals is the one replaced), a deeper late one replaces the first entry.
TEST_F(DetectorPeaks, CandidateListHoldsAtMost64)
{
    std::vector<int> bins;
    for (int k = 0; k < 65; ++k)
    {
        bins.push_back(d.lowBin + 1 + 2 * k);
        peakAt(bins.back(), 10.0f);
    }
    vesk::Peak out[100];
    for (int max : { 64, 100 })
    {
        ASSERT_EQ(find(out, max), 64);
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(out[i].bin, bins[(size_t) i]);
    }
    ASSERT_EQ(find(out, 10), 10);
    EXPECT_EQ(out[9].bin, bins[9]);
    EXPECT_EQ(find(out, 0), 0);

    peakAt(bins.back(), 11.0f);
    ASSERT_EQ(find(out, 64), 64);
    EXPECT_EQ(out[0].bin, bins.back());
    EXPECT_EQ(out[1].bin, bins[1]);
}

TEST_F(DetectorPeaks, ThresholdIsDepthPlusSensitivityAboveHalfTheKnee)
{
    peakAt(100, 3.0f);
    peakAt(200, 3.0f);
    std::vector<float> sens((size_t) d.bins, 0.0f);
    sens[200] = 0.01f;
    vesk::Peak out[4];
    // threshold 6.5, knee 7: depth plus sensitivity must exceed 3 dB.
    ASSERT_EQ(find(out, 4, sens.data()), 1);
    EXPECT_EQ(out[0].bin, 200);
    EXPECT_FLOAT_EQ(out[0].depthDb, 3.01f);
    EXPECT_EQ(find(out, 4), 0);
}

TEST_F(DetectorPeaks, PeaksAreRefinedAndMeasured)
{
    // Prominence falling 2 dB per bin on both sides: 3 dB down at ±1.5 bins.
    for (int k = -5; k <= 5; ++k)
        d.prominence[(size_t) (300 + k)] = 12.0f - 2.0f * (float) std::abs(k);
    d.depth[300] = 12.0f;
    // Smoothed spectrum whose parabola peaks a quarter bin above 300.
    d.smoothed[299] = -1.5f;
    d.smoothed[300] = 0.0f;
    d.smoothed[301] = -0.5f;
    d.harmonicMarks[300] = 1;

    // A plateau wider than the ±48-bin reach of the width search.
    for (int k = -60; k <= 60; ++k)
        d.prominence[(size_t) (500 + k)] = 11.0f;
    peakAt(500, 12.0f);

    vesk::Peak out[4];
    ASSERT_EQ(find(out, 4), 2);
    EXPECT_EQ(out[0].bin, 300);
    EXPECT_FLOAT_EQ(out[0].fracBin, 300.25f);
    EXPECT_FLOAT_EQ(out[0].freqHz, 300.25f * 23.4375f);
    EXPECT_FLOAT_EQ(out[0].widthBins, 3.0f);
    EXPECT_FLOAT_EQ(out[0].q, 300.25f / 3.0f);
    EXPECT_FLOAT_EQ(out[0].depthDb, 12.0f);
    EXPECT_TRUE(out[0].isProtected);

    EXPECT_EQ(out[1].bin, 500);
    EXPECT_FLOAT_EQ(out[1].fracBin, 500.0f);
    EXPECT_FLOAT_EQ(out[1].widthBins, 96.0f);
    EXPECT_FALSE(out[1].isProtected);
}

TEST(Detector, DecisionsAllocateNothing)
{
    DetectorAt a;
    vesk::Detector& d = a.det;
    std::mt19937 rng(1);
    std::vector<std::vector<float>> spectra;
    for (int k = 0; k < 40; ++k)
    {
        spectra.push_back(pinkFloor(d.bins, rng, 3.0f));
        addSine(spectra.back(), 5, 30.0f);
        for (int bin : { 8, 16, 24, 32, 40 })
            addSine(spectra.back(), bin, 15.0f);
    }
    std::vector<float> sens((size_t) d.bins, 1.0f);
    vesk::Peak peaks[48];
    int found = 0;
    kirne::test::AllocationScope scope;
    for (const auto& r : spectra)
    {
        d.lowZoneTop = 10;
        d.markLimit = 11;
        d.lowProtectOff = false;
        d.analyze(r.data());
        found += d.findPeaks(r.data(), 6.5f, 7.0f, peaks, 48, sens.data());
    }
    EXPECT_EQ(scope.count(), 0);
    EXPECT_GT(found, 0);
}
