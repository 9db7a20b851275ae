/*
 * Drives the bass detector with synthetic signals and checks its constants, decimation, warm-up,
 * peak widths, harmonic protection and freedom from allocation. A signal is a function of the
 * sample index; a range of it goes sample by sample into pushOn, which decimates it and runs an
 * analysis whenever enough has come in, and the tests then read the detector's public fields. The
 * detector has to be prepared first, and since peaks appear only after several analyses, the
 * signals run for seconds.
 */
#include "AllocationCounter.h"
#include "BassDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double rate = 48000.0;
constexpr float mainBinHz = 23.4375f; // 48 kHz, 2048 points
// One click per bass window (8192 decimated samples) gives every analysis a
// smooth, flat floor, so that only the tones stand out.
constexpr int clickPeriod = 65536;

using Signal = std::function<float(int)>;

vesk::BassDetector prepared(vesk::Tuning t = {}, double sampleRate = rate)
{
    vesk::BassDetector b;
    b.prepare(sampleRate, t);
    return b;
}

// The range excludes `to`. A call that goes on from the previous index keeps the tones' phase and
// the clicks unbroken, so a test can stop one sample short of an analysis and then add that
// sample.
void feed(vesk::BassDetector& b, const Signal& x, int from, int to)
{
    for (int i = from; i < to; ++i)
        b.pushOn(x(i));
}

// Partials f0 * 1 … count at 0.05 each, an optional lone tone, and the click floor.
Signal tones(double f0, int count, double lone = 0.0)
{
    return [=](int i) {
        double s = (i % clickPeriod) == 0 ? 0.01 : 0.0;
        for (int k = 1; k <= count; ++k)
            s += 0.05 * std::sin(twoPi * f0 * k * i / rate);
        if (lone > 0.0)
            s += 0.05 * std::sin(twoPi * lone * i / rate);
        return (float) s;
    };
}

// Two-pole resonators at (hz, bandwidth) struck once per click period.
Signal struckResonators(std::vector<std::pair<double, double>> modes)
{
    struct Mode
    {
        double a1, a2, gain, y1 = 0.0, y2 = 0.0;
    };
    std::vector<Mode> state;
    for (auto [hz, bw] : modes)
    {
        // Pole radius for the wanted bandwidth: 2 Hz gives about 0.99987, a long ring, and 40 Hz
        // about 0.9974, a short one.
        const double r = 1.0 - 3.141592653589793 * bw / rate;
        // A two-pole's gain at resonance grows as the bandwidth shrinks. Scaling by the bandwidth,
        // 0.0005 for 2 Hz against 0.01 for 40 Hz, offsets this so that the narrow mode does not
        // bury the broad one.
        state.push_back({ 2.0 * r * std::cos(twoPi * hz / rate), -r * r, bw / 40.0 * 0.01 });
    }
    // The filter memory lives in the closure, so samples must be asked for once each and in order;
    // the index only places the clicks.
    return [state](int i) mutable {
        const double x = (i % clickPeriod) == 0 ? 1.0 : 0.0;
        double out = 0.0;
        for (Mode& m : state)
        {
            const double y = x + m.a1 * m.y1 + m.a2 * m.y2;
            m.y2 = m.y1;
            m.y1 = y;
            out += m.gain * y;
        }
        return (float) out;
    };
}

// Gives the first peak in list order within the tolerance, not the nearest, or null if there is
// none. The pointer leads into the detector's own array, so it must not outlive the detector, and
// an analysis run later may change what it points to.
const vesk::BassPeak* peakNear(const vesk::BassDetector& b, float hz, float tolerance = 1.0f)
{
    for (int i = 0; i < b.peakCount; ++i)
        if (std::fabs(b.peaks[(size_t) i].freqHz - hz) <= tolerance)
            return &b.peaks[(size_t) i];
    return nullptr;
}
} // namespace

TEST(BassDetector, ConstantsFollowTheSampleRate)
{
    struct Case
    {
        double sampleRate;
        int decimation;
        double bassRate;
        int fftSize, lowBin, highBin, topBin, lowFloorBin;
    };
    // The low limits keep their frequency, not their bin: bin 55 at 0.732 Hz per bin and bin 60 at
    // 0.673 Hz are both just above 40 Hz. topBin stays at 3276 for all three rates, as the FFT
    // size does.
    const Case cases[] = {
        { 48000.0, 8, 6000.0, 8192, 55, 1638, 3276, 819 },
        { 44100.0, 8, 5512.5, 8192, 60, 1783, 3276, 891 },
        { 96000.0, 16, 6000.0, 8192, 55, 1638, 3276, 819 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sampleRate);
        const auto b = prepared({}, c.sampleRate);
        EXPECT_TRUE(b.active);
        EXPECT_EQ(b.decimation, c.decimation);
        EXPECT_DOUBLE_EQ(b.rate, c.bassRate);
        EXPECT_EQ(b.fftSize, c.fftSize);
        EXPECT_EQ(b.hop, 1024);
        EXPECT_EQ(b.bins, 4097);
        EXPECT_FLOAT_EQ(b.binHz, (float) (c.bassRate / 8192.0));
        EXPECT_EQ(b.lowBin, c.lowBin);
        EXPECT_EQ(b.highBin, c.highBin);
        EXPECT_EQ(b.topBin, c.topBin);
        EXPECT_EQ(b.lowFloorBin, c.lowFloorBin);
    }
    EXPECT_FLOAT_EQ(prepared().binHz, 0.732421875f);
    EXPECT_EQ(prepared().harmonicHold, 2); // 400 ms in analyses of 170.7 ms
}

TEST(BassDetector, InactiveBelowTheMinimumFftSizeOrWhenOff)
{
    vesk::Tuning small;
    small.fftSize = 1024;
    vesk::Tuning off;
    off.bassOn = false;
    for (const vesk::Tuning& t : { small, off })
    {
        auto b = prepared(t);
        EXPECT_FALSE(b.active);
        b.reset();
        // An active detector would reach its sixth analysis at sample 106489, so 150000 samples
        // leave no doubt that the zero counts come from being inactive.
        feed(b, tones(110.0, 6), 0, 150000);
        EXPECT_EQ(b.analysisCount, 0);
        EXPECT_EQ(b.peakCount, 0);
        EXPECT_FALSE(b.protectedNear(110.0f, 14.0f));

        // Called directly, the other operations do nothing either.
        b.analyze();
        b.markHarmonics();
        bool produced = true;
        EXPECT_EQ(b.stageTick(0, 1.0f, produced), 0.0f);
        EXPECT_FALSE(produced);
        // Starting at -1 shows that the call sets `highest` to 0 even with nothing to match.
        int lowest = 0, highest = -1;
        EXPECT_EQ(b.matchRanks(110.0f, lowest, highest), 0);
        EXPECT_EQ(highest, 0);
        EXPECT_EQ(b.analysisCount, 0);
        EXPECT_EQ(b.peakCount, 0);
    }
}

namespace
{
// Runs the decimation stages as pushOn does and returns what leaves the last one.
std::vector<float> decimate(vesk::BassDetector& b, const Signal& x, int n)
{
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
    {
        float y = x(i);
        bool produced = true;
        // A stage that holds its sample back clears `produced`, and the later stages must then not
        // be ticked, or they would take in samples that do not exist.
        for (int s = 0; s < 3 && produced; ++s)
            y = b.stageTick(s, y, produced);
        if (produced)
            out.push_back(y);
    }
    return out;
}
} // namespace

TEST(BassDetector, DecimatorPassesDcAndRejectsWhatWouldAlias)
{
    auto b = prepared();
    // decimate() runs exactly three stages, each halving the rate, so it stands for the whole
    // decimator only at a factor of 8.
    ASSERT_EQ(b.decimation, 8);

    const auto dc = decimate(b, [](int) { return 0.7f; }, 8000);
    ASSERT_EQ(dc.size(), 1000u);
    // The first outputs are left out while the filters settle.
    for (size_t i = 20; i < dc.size(); ++i)
        ASSERT_NEAR(dc[i], 0.7f, 1e-6f) << i;

    // 5 kHz lies above the decimated Nyquist frequency of 3 kHz.
    b.reset();
    const auto high = decimate(b, [](int i) { return (float) std::sin(twoPi * 5000.0 * i / rate); }, 48000);
    double power = 0.0;
    for (size_t i = 100; i < high.size(); ++i)
        power += (double) high[i] * high[i];
    // At 6 kHz the tone would fold down to 1 kHz. What remains of it must be 60 dB below the input
    // sine, whose RMS is the square root of 0.5.
    EXPECT_LT(std::sqrt(power / (double) (high.size() - 100)), 1e-3 * std::sqrt(0.5));
}

// The decimator's stages each emit on their first input, so the 8192nd decimated
// sample, and with it the first analysis, comes with input sample 65529; peaks
// come only from the sixth analysis, 2.2 s after the start, and again after a reset.
TEST(BassDetector, WarmUpAndReset)
{
    auto b = prepared();
    const Signal low = tones(100.0, 1);
    const int first = 8 * 8191 + 1;
    feed(b, low, 0, first - 1);
    EXPECT_EQ(b.analysisCount, 0);
    feed(b, low, first - 1, first);
    EXPECT_EQ(b.analysisCount, 1);

    // Five more hops of 1024 decimated samples, 40960 input samples, after the first analysis:
    // sample 106489.
    const int sixth = first + 5 * 8 * 1024;
    feed(b, low, first, sixth - 1);
    EXPECT_EQ(b.analysisCount, 5);
    EXPECT_EQ(b.peakCount, 0);
    feed(b, low, sixth - 1, sixth);
    EXPECT_EQ(b.analysisCount, 6);
    ASSERT_NE(peakNear(b, 100.0f, 0.2f), nullptr);

    // After a reset the spectra start afresh from the next analysis.
    b.reset();
    EXPECT_EQ(b.peakCount, 0);
    feed(b, tones(157.0, 1), 0, first);
    EXPECT_EQ(b.analysisCount, 1);
    EXPECT_EQ(b.peakCount, 0);
    // Bins 137 and 214. The old tone must be gone from the slow average, and both averages must
    // start from the same first spectrum; anything left from before the reset would set them
    // apart.
    const size_t old = (size_t) std::lround(100.0f / b.binHz), now = (size_t) std::lround(157.0f / b.binHz);
    EXPECT_LT(b.slow[old], b.slow[now] - 40.0f);
    EXPECT_FLOAT_EQ(b.slow[old], b.fast[old]);
}

// The engine adds only bass peaks narrower than one main bin: a 2 Hz-wide
// resonance must measure so, a 40 Hz-wide one must not.
TEST(BassDetector, PeakWidthSeparatesNarrowFromBroadResonances)
{
    auto b = prepared();
    feed(b, struckResonators({ { 100.0, 2.0 }, { 300.0, 40.0 } }), 0, 4 * 48000);
    const vesk::BassPeak* narrow = peakNear(b, 100.0f, 0.5f);
    ASSERT_NE(narrow, nullptr);
    // Eight bass bins are 5.9 Hz, well inside the main bin of 23.4 Hz that the broad resonance has
    // to exceed.
    EXPECT_LE(narrow->widthHz, 8.0f * b.binHz);
    EXPECT_GT(narrow->depthDb, 20.0f);

    // The broad resonance may show up as several peaks, so each one near 300 Hz is checked, and at
    // least one must exist for the check to mean anything.
    int broad = 0;
    for (int i = 0; i < b.peakCount; ++i)
    {
        const vesk::BassPeak& p = b.peaks[(size_t) i];
        if (p.freqHz > 280.0f && p.freqHz < 320.0f)
        {
            ++broad;
            EXPECT_GT(p.widthHz, mainBinHz) << p.freqHz;
        }
    }
    EXPECT_GE(broad, 1);
}

TEST(BassDetector, HarmonicSeriesAreProtected)
{
    struct Case
    {
        const char* name;
        double f0;
        int partials;
        bool harmonicsOn;
        bool lowProtectOff;
        bool protectedSeries;
    };
    const Case cases[] = {
        { "110 Hz note", 110.0, 6, true, false, true },
        { "series marking off", 110.0, 6, false, false, false },
        { "55 Hz note, low protect on", 55.0, 8, true, false, true },
        { "55 Hz note, low protect off", 55.0, 8, true, true, false },
    };
    // About 14 Hz. The lone tone at 137.5 Hz is 27.5 Hz from the nearest partial of either note,
    // so a protected neighbour cannot make it look protected.
    const float tolerance = 0.6f * mainBinHz;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vesk::Tuning t;
        t.bassHarmonicsOn = c.harmonicsOn;
        auto b = prepared(t);
        // A field of the detector rather than of the tuning, set before any input so that it holds
        // for every analysis.
        b.lowProtectOff = c.lowProtectOff;
        feed(b, tones(c.f0, c.partials, 137.5), 0, 3 * 48000);

        for (int k = 1; k <= c.partials; ++k)
        {
            const float hz = (float) (c.f0 * k);
            const vesk::BassPeak* p = peakNear(b, hz);
            // The partials must be found as peaks in all cases; only their protection may differ.
            ASSERT_NE(p, nullptr) << hz;
            EXPECT_EQ(p->harmonicProtected, c.protectedSeries) << hz;
            EXPECT_EQ(b.protectedNear(hz, tolerance), c.protectedSeries) << hz;
        }
        // Halfway between partials, and in no series.
        const vesk::BassPeak* lone = peakNear(b, 137.5f);
        ASSERT_NE(lone, nullptr);
        EXPECT_FALSE(lone->harmonicProtected);
        EXPECT_FALSE(b.protectedNear(137.5f, tolerance));
    }
}

TEST(BassDetector, AnalysesAllocateNothing)
{
    auto b = prepared();
    const Signal x = tones(110.0, 6, 157.0);
    // The input is computed beforehand, so that the scope covers nothing but pushOn.
    std::vector<float> input(3 * 48000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = x((int) i);
    kirne::test::AllocationScope scope;
    for (float s : input)
        b.pushOn(s);
    EXPECT_EQ(scope.count(), 0);
    // Without analyses and peaks, a count of zero allocations would prove nothing.
    EXPECT_GE(b.analysisCount, 6);
    EXPECT_GT(b.peakCount, 0);
}
