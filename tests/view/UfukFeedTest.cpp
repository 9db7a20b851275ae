/*
 * Checks how UfukFeed turns the two channel taps of the shown engine into level, post and cut
 * columns for the display. A test publishes values with writeTap, calls update and reads the
 * columns; update returns false and keeps the old columns when no tap is usable. Between tap and
 * columns stands a map from each column to its bins, which depends on bin count and sample rate.
 * The last tests run the tracker and the Ufuk model behind the feed, and count allocations.
 */
#include "AllocationCounter.h"
#include "ProcessorFixture.h"

#include "Ufuk.h"
#include "UfukFeed.h"

#include <cmath>
#include <functional>
#include <limits>

using reso::ui::UfukFeed;
using namespace reso::ufuk;

namespace
{
constexpr float qnan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

class Feed : public kirne::test::ProcessorFixture
{
public: // the case tables call the helpers through a Feed&
    using PerBin = std::function<float(int)>;

    // Publishes one frame into a tap of the shown engine, as the audio thread does.
    void writeTap(int channel, int bins, float rate, float windowGain, const PerBin& spectrum, const PerBin& gain)
    {
        auto& tap = proc->taps[proc->tapEngine.load()][channel];
        // The sequence number is odd while a write is going on and even once it is complete.
        // Setting the lowest bit works from both states: 2 becomes 3 and then 4, and a torn tap at
        // 1 stays at 1 and ends at 2, readable again.
        const int odd = tap.seq.load() | 1;
        tap.seq.store(odd);
        tap.bins.store(bins);
        tap.sampleRate.store(rate);
        tap.windowGainDb.store(windowGain);
        // Only the loop is limited to maxBins; the bin count stored above is the caller's number
        // unchanged.
        for (int k = 0; k < std::min(bins, reso::DisplayTap::maxBins); ++k)
        {
            tap.spectrumDb[k].store(spectrum(k));
            tap.appliedGainDb[k].store(gain(k));
        }
        tap.seq.store(odd + 1);
    }

    void writeTap(int channel, int bins, float rate, float windowGain, float spectrum, float gain)
    {
        writeTap(channel, bins, rate, windowGain, [=](int) { return spectrum; }, [=](int) { return gain; });
    }

    // Resets the taps of each engine, not just the shown one, to the state before any publishing.
    void clearTaps()
    {
        for (auto& engineTaps : proc->taps)
            for (auto& tap : engineTaps)
            {
                tap.seq.store(0);
                tap.bins.store(0);
            }
    }

    // A tap caught in the middle of a write: readTap gives up on it.
    void tearTap(int channel) { proc->taps[proc->tapEngine.load()][channel].seq.store(1); }

    // ASSERT_EQ in a helper leaves only the helper, so the calling test goes on after a mismatch.
    // Exact equality works because the tests pass values that float holds exactly.
    void expectColumns(double pre, double post, double cut, const char* what)
    {
        for (size_t i = 0; i < COLUMNS; ++i)
        {
            ASSERT_EQ(feed.pre[i], pre) << what << ", column " << i;
            ASSERT_EQ(feed.post[i], post) << what << ", column " << i;
            ASSERT_EQ(feed.cut[i], cut) << what << ", column " << i;
        }
    }

    // The expected edges of a column in bins, as the map computes them.
    static std::pair<float, float> edges(int i, float w)
    {
        // Neighbouring columns meet at the geometric mean of their frequencies: 100 Hz and 121 Hz
        // meet at 110 Hz, which is bin 11 when w is 10 Hz a bin. The first and last column have
        // one neighbour only, so the same ratio is used on their open side.
        const auto& c = colF();
        const double lo = i == 0 ? c[0] / std::sqrt(c[1] / c[0]) : std::sqrt(c[(size_t) i] * c[(size_t) i - 1]);
        const double hi = i == 350 ? c[350] * std::sqrt(c[350] / c[349]) : std::sqrt(c[(size_t) i] * c[(size_t) i + 1]);
        return { (float) (lo / (double) w), (float) (hi / (double) w) };
    }

    // Built before SetUp runs, so the base class has to create proc in its constructor.
    UfukFeed feed { *proc };
};
} // namespace

TEST_F(Feed, StartsAtTheFloorWithAnEmptyMap)
{
    expectColumns(-120.0, -120.0, 0.0, "at construction");
    EXPECT_EQ(feed.bins, 0);
    EXPECT_EQ(feed.sampleRate, 0.0f);
    EXPECT_FALSE(feed.hasData);
    // last = -1 marks a column that interpolates from first and first + 1; otherwise the column
    // takes the bins from first to last.
    for (const auto& span : feed.map)
        EXPECT_TRUE(span.first == 0 && span.last == -1 && span.frac == 0.0f);
    // 2049 bins belong to a transform of 4096 points: half of it plus one.
    EXPECT_EQ(feed.spectrum0.size(), 2049u);
    EXPECT_EQ(feed.gain1.size(), 2049u);
}

TEST_F(Feed, NothingChangesWithoutAReadableTapOfEightBins)
{
    struct Case
    {
        const char* what;
        std::function<void(Feed&)> setUp;
    };
    const Case cases[] {
        { "nothing published", [](Feed&) {} },
        { "both torn", [](Feed& f) { f.writeTap(0, 2049, 48000.0f, 0.0f, -30.0f, -3.0f); f.tearTap(0); f.tearTap(1); } },
        { "7 bins", [](Feed& f) { f.writeTap(0, 7, 48000.0f, 0.0f, -30.0f, -3.0f); } },
        { "7 bins in tap 1 alone", [](Feed& f) { f.tearTap(0); f.writeTap(1, 7, 48000.0f, 0.0f, -30.0f, -3.0f); } },
    };

    for (const auto& c : cases)
    {
        clearTaps();
        // A new feed for each case, because the fixture's own would carry bins and columns from
        // one case to the next.
        UfukFeed fresh { *proc };
        c.setUp(*this);
        EXPECT_FALSE(fresh.update()) << c.what;
        EXPECT_FALSE(fresh.hasData) << c.what;
        EXPECT_EQ(fresh.bins, 0) << c.what;
        EXPECT_EQ(fresh.pre[100], -120.0) << c.what;
        EXPECT_EQ(fresh.cut[100], 0.0) << c.what;
    }

    // Once data came, a failing tick keeps it.
    writeTap(0, 2049, 48000.0f, 0.0f, -30.0f, -3.0f);
    ASSERT_TRUE(feed.update());
    tearTap(0);
    tearTap(1);
    EXPECT_FALSE(feed.update());
    EXPECT_TRUE(feed.hasData);
    // The post level is the level less the cut: -30 - 3 = -33.
    expectColumns(-30.0, -33.0, 3.0, "kept");
}

TEST_F(Feed, BinsAndRateComeFromTapZeroWhenReadableElseFromTapOne)
{
    struct Case
    {
        bool tap0, tap1;
        int bins;
        float rate;
    };
    for (const auto& c : { Case { true, false, 1025, 44100.0f }, Case { false, true, 2049, 48000.0f },
                           Case { true, true, 1025, 44100.0f } })
    {
        clearTaps();
        UfukFeed fresh { *proc };
        // Both taps are filled with different sizes and rates and then torn as the case asks, so
        // the result shows which tap was used.
        writeTap(0, 1025, 44100.0f, 0.0f, -30.0f, 0.0f);
        writeTap(1, 2049, 48000.0f, 0.0f, -30.0f, 0.0f);
        if (! c.tap0)
            tearTap(0);
        if (! c.tap1)
            tearTap(1);

        EXPECT_TRUE(fresh.update());
        EXPECT_EQ(fresh.bins, c.bins) << c.tap0 << c.tap1;
        EXPECT_EQ(fresh.sampleRate, c.rate) << c.tap0 << c.tap1;
        EXPECT_TRUE(fresh.hasData);
    }
}

TEST_F(Feed, TheLouderChannelGivesTheLevelAndTheDeeperTheCut)
{
    writeTap(0, 2049, 48000.0f, 6.0f, -30.0f, -2.0f); // level -36
    writeTap(1, 2049, 48000.0f, 1.0f, -25.0f, -5.0f); // level -26
    ASSERT_TRUE(feed.update());
    // The window gain is taken off the spectrum first: -30 - 6 = -36 and -25 - 1 = -26. The louder
    // level, -26, and the deeper cut, 5, win separately, and the post level is -26 - 5 = -31. Here
    // both come from tap 1.
    expectColumns(-26.0, -31.0, 5.0, "two taps");

    // Gains above 0 dB are no cut; levels under the floor stay at -120.
    writeTap(0, 2049, 48000.0f, 0.0f, -300.0f, 4.0f);
    tearTap(1);
    ASSERT_TRUE(feed.update());
    expectColumns(-120.0, -120.0, 0.0, "boost and silence");
}

TEST_F(Feed, AShorterTapCoversOnlyItsOwnBins)
{
    writeTap(0, 2049, 48000.0f, 0.0f, -60.0f, 0.0f);
    writeTap(1, 1025, 48000.0f, 0.0f, -10.0f, -4.0f);
    ASSERT_TRUE(feed.update());
    EXPECT_EQ(feed.bins, 2049);

    for (size_t i = 0; i < COLUMNS; ++i)
    {
        const auto& span = feed.map[i];
        // The highest bin the column reads. A column that reads bins on both sides of 1025 is left
        // unchecked, as it may mix the two taps.
        const int top = span.last < 0 ? span.first + 1 : span.last;
        if (top < 1025)
        {
            EXPECT_EQ(feed.pre[i], -10.0) << i;
            EXPECT_EQ(feed.cut[i], 4.0) << i;
        }
        else if (span.first >= 1025)
        {
            // Beyond its 1025 bins the shorter tap must add nothing, although it is the louder one
            // and has the deeper cut.
            EXPECT_EQ(feed.pre[i], -60.0) << i;
            EXPECT_EQ(feed.cut[i], 0.0) << i;
        }
    }
    EXPECT_EQ(feed.pre[0], -10.0);
    EXPECT_EQ(feed.pre[350], -60.0);
}

TEST_F(Feed, At48kHzLowColumnsInterpolateAndHighColumnsTakeTheirRange)
{
    writeTap(0, 2049, 48000.0f, 0.0f, [](int k) { return -100.0f + 0.01f * (float) k; }, [](int k) { return -0.001f * (float) k; });
    ASSERT_TRUE(feed.update());

    // The width of a bin in Hz: the rate over the transform size.
    const float w = 48000.0f / 4096.0f;
    EXPECT_NEAR(w, 11.72f, 0.01f);
    int interpolated = 0, ranged = 0;
    for (int i = 0; i < COLUMNS; ++i)
    {
        const auto& span = feed.map[(size_t) i];
        const auto [lo, hi] = edges(i, w);
        // A column narrower than one bin may contain no whole bin, so it interpolates at its
        // centre. At 100 Hz that is bin 8.53: first is 8, frac 0.53 and the level -100 + 0.0853,
        // about -99.91.
        if (hi - lo < 1.0f)
        {
            ++interpolated;
            const float b = (float) (colF()[(size_t) i] / (double) w);
            ASSERT_EQ(span.last, -1) << i;
            ASSERT_EQ(span.first, (int) b) << i;
            ASSERT_FLOAT_EQ(span.frac, b - (float) (int) b) << i;
            const double expected = -100.0 + 0.01 * (span.first + (double) span.frac);
            ASSERT_NEAR(feed.pre[(size_t) i], expected, 1e-3) << i;
        }
        else
        {
            ++ranged;
            // From one bin of width on, at least one whole bin lies between the edges. Edges of
            // 300.4 and 303.2 give bins 301 to 303, so the level is -96.97 and the cut 0.303. The
            // upper end is held at bin 2048, the last one.
            ASSERT_EQ(span.first, (int) std::ceil(lo)) << i;
            ASSERT_EQ(span.last, std::min((int) std::floor(hi), 2048)) << i;
            // The level rises and the gain falls with the bin: the top bin gives both.
            ASSERT_NEAR(feed.pre[(size_t) i], -100.0 + 0.01 * span.last, 1e-3) << i;
            ASSERT_NEAR(feed.cut[(size_t) i], 0.001 * span.last, 1e-4) << i;
        }
    }
    EXPECT_EQ(feed.map[0].last, -1);
    EXPECT_GE(feed.map[350].last, 0);
    EXPECT_GT(interpolated, 50);
    EXPECT_GT(ranged, 50);
}

TEST_F(Feed, ColumnsAboveNyquistReadTheLastBin)
{
    // At 16 kHz the last bin, 2048, stands for 8000 Hz. Only that bin has the values -7 and -3, so
    // a column that shows them has read it.
    writeTap(0, 2049, 16000.0f, 0.0f, [](int k) { return k == 2048 ? -7.0f : -90.0f; }, [](int k) { return k == 2048 ? -3.0f : 0.0f; });
    ASSERT_TRUE(feed.update());

    int above = 0;
    for (size_t i = 0; i < COLUMNS; ++i)
    {
        // The margin over 8000 Hz skips columns close to the limit, which may still take in lower
        // bins.
        if (colF()[i] < 8100.0)
            continue;
        ++above;
        EXPECT_EQ(feed.pre[i], -7.0) << i;
        EXPECT_EQ(feed.cut[i], 3.0) << i;
    }
    EXPECT_GT(above, 40);
}

TEST_F(Feed, TheMapIsRebuiltOnlyWhenBinsOrRateChange)
{
    writeTap(0, 2049, 48000.0f, 0.0f, -30.0f, 0.0f);
    ASSERT_TRUE(feed.update());
    const auto built = feed.map[200];
    feed.map[200] = { 7, 9, 0.0f }; // a marker the next rebuild overwrites

    // Nothing new was published, yet update succeeds: it reads the tap again. The marker survives
    // because bin count and rate are the same, and its bins 7 to 9 exist, so reading through it is
    // valid.
    ASSERT_TRUE(feed.update());
    EXPECT_EQ(feed.map[200].first, 7);

    writeTap(0, 2049, 44100.0f, 0.0f, -30.0f, 0.0f);
    ASSERT_TRUE(feed.update());
    EXPECT_NE(feed.map[200].first, 7);

    writeTap(0, 2049, 48000.0f, 0.0f, -30.0f, 0.0f);
    ASSERT_TRUE(feed.update());
    EXPECT_EQ(feed.map[200].first, built.first);
    EXPECT_EQ(feed.map[200].last, built.last);

    // The marker goes in again because the rate changes have overwritten it; this time the bin
    // count alone changes.
    feed.map[200] = { 7, 9, 0.0f };
    writeTap(0, 1025, 48000.0f, 0.0f, -30.0f, 0.0f);
    ASSERT_TRUE(feed.update());
    EXPECT_NE(feed.map[200].first, 7);
}

TEST_F(Feed, ATapWithAnUnusableRateIsUnreadableAndTheOtherServes)
{
    for (const float rate : { 0.0f, -48000.0f, qnan, inf, -inf })
    {
        clearTaps();
        UfukFeed fresh { *proc };
        writeTap(0, 2049, rate, 0.0f, -30.0f, -2.0f);
        // Tap 1 is still unpublished here, so the bad rate in tap 0 leaves nothing to read.
        EXPECT_FALSE(fresh.update()) << rate;
        EXPECT_EQ(fresh.bins, 0) << rate;

        writeTap(1, 1025, 44100.0f, 0.0f, -20.0f, -1.0f);
        EXPECT_TRUE(fresh.update()) << rate;
        // Size and rate both come from tap 1; nothing of the refused tap 0 may be mixed in.
        EXPECT_EQ(fresh.bins, 1025) << rate;
        EXPECT_EQ(fresh.sampleRate, 44100.0f) << rate;
        EXPECT_EQ(fresh.pre[200], -20.0) << rate;
    }
}

TEST_F(Feed, ATinyRateKeepsTheMapInsideTheBins)
{
    // At rate 1 a bin is 1 / 4096 Hz wide, so 100 Hz would be bin 409600. At 1e-30 the bin number
    // no longer fits an int, and converting such a float is undefined in C++, so it has to be
    // limited before the conversion. The huge rate pushes the columns towards bin 0 instead.
    for (const float rate : { 1e-30f, 1.0f, 3.0e38f })
    {
        writeTap(0, 2049, rate, 0.0f, -30.0f, -2.0f);
        ASSERT_TRUE(feed.update()) << rate;
        for (size_t i = 0; i < COLUMNS; ++i)
        {
            const auto& span = feed.map[i];
            ASSERT_TRUE(span.first >= 0 && span.first <= 2048 && span.last <= 2048) << rate << " " << i;
            if (span.last < 0)
            {
                // Interpolation also reads first + 1, so first has to stop one short of the last
                // bin, 2048.
                ASSERT_TRUE(span.first <= 2047 && span.frac >= 0.0f && span.frac <= 1.0f) << rate << " " << i;
            }
            ASSERT_EQ(feed.pre[i], -30.0) << rate << " " << i;
        }
    }
}

TEST_F(Feed, NonFiniteTapValuesNeverReachTheColumns)
{
    struct Case
    {
        const char* what;
        float windowGain;
        float spectrum;
        float gain;
    };
    const Case cases[] {
        { "NaN spectrum", 0.0f, qnan, -3.0f },
        { "+inf spectrum", 0.0f, inf, -3.0f },
        { "-inf spectrum", 0.0f, -inf, -3.0f },
        { "NaN gain", 0.0f, -30.0f, qnan },
        { "+inf gain", 0.0f, -30.0f, inf },
        { "-inf gain", 0.0f, -30.0f, -inf },
        { "NaN window gain", qnan, -30.0f, -3.0f },
        { "inf window gain", inf, -30.0f, -3.0f },
    };

    for (const auto& c : cases)
    {
        clearTaps();
        UfukFeed fresh { *proc };
        // Every third bin carries the bad value; tap 1 is good and quieter.
        writeTap(0, 2049, 48000.0f, c.windowGain, [&](int k) { return k % 3 == 0 ? c.spectrum : -50.0f; },
                 [&](int k) { return k % 3 == 0 ? c.gain : -1.0f; });
        writeTap(1, 2049, 48000.0f, 0.0f, -60.0f, -0.5f);
        // The result is ignored on purpose. Whether a bad tap is skipped whole or bin by bin, the
        // columns have to stay finite and within their limits.
        fresh.update();
        for (size_t i = 0; i < COLUMNS; ++i)
        {
            ASSERT_TRUE(std::isfinite(fresh.pre[i]) && std::isfinite(fresh.post[i]) && std::isfinite(fresh.cut[i]))
                << c.what << ", column " << i;
            ASSERT_TRUE(fresh.pre[i] >= -120.0 && fresh.pre[i] <= 200.0) << c.what << ", column " << i;
            ASSERT_TRUE(fresh.cut[i] >= 0.0 && fresh.cut[i] <= 200.0) << c.what << ", column " << i;
        }
    }
}

TEST_F(Feed, ARingingToneIsFollowedAndItsNeedleLands)
{
    prepare(2, 48000.0, 1024);
    proc->openEditorCount = 1;
    Ufuk model { Params {} };
    std::array<ResIn, SLOTS> res {};
    int count = 0;

    // Five seconds of audio in display ticks of 800 samples (60 Hz): long enough
    // for the tracks that the onset's noise peaks took to be freed again.
    juce::MidiBuffer midi;
    for (int tick = 0; tick < 300; ++tick)
    {
        auto buffer = signal(2, 800, (unsigned) tick + 1);
        proc->processBlock(buffer, midi);
        // The tracker runs only on new data. On other ticks count and res keep their last values,
        // while the model below still steps, so its movement follows time and not the arrival of
        // frames.
        if (feed.update())
            count = feed.tracker.update(feed.cut.data(), feed.pre.data(), res.data());
        // The order matters: the step is opened with the tick's 16.7 ms, then the resonances are
        // set, then endStep takes the columns.
        model.beginStep(1000.0 / 60.0);
        model.setResonances(res.data(), feed.hasData ? count : 0, false);
        model.endStep({ feed.pre.data(), feed.post.data(), feed.cut.data() });
    }

    ASSERT_TRUE(feed.hasData);
    // The fixture's tone in channel 0: 0.0785 rad per sample.
    const double toneHz = 0.0785 * 48000.0 / (2.0 * juce::MathConstants<double>::pi);
    // The tone works out at about 600 Hz, and a track within 3 percent counts, roughly 582 to 618
    // Hz. The slot is not fixed, so all are searched.
    int found = -1;
    for (int s = 0; s < SLOTS; ++s)
        if (res[(size_t) s].freqHz > 0.0 && std::abs(res[(size_t) s].freqHz / toneHz - 1.0) < 0.03)
            found = s;
    ASSERT_GE(found, 0) << "no track near " << toneHz << " Hz";
    EXPECT_GT(res[(size_t) found].depthDb, 0.5);
    // land is read in the slot where the track was found, so the model has to keep the tracker's
    // slot numbers.
    EXPECT_GT(model.land[(size_t) found], 0.9);
}

TEST_F(Feed, UpdatesAndTrackingAllocateNothing)
{
    std::array<ResIn, SLOTS> res {};
    // Peaks stand at bins 0, 40 and so on up to 2040, which is 52 of them, but the tracker reports
    // 8.
    writeTap(0, 2049, 48000.0f, 0.0f, [](int k) { return k % 40 == 0 ? -20.0f : -60.0f; }, [](int k) { return k % 40 == 0 ? -6.0f : 0.0f; });
    writeTap(1, 2049, 48000.0f, 0.0f, -50.0f, -1.0f);

    // Counting starts after the taps are written, because the std::function arguments of writeTap
    // may allocate.
    const kirne::test::AllocationScope scope;
    // Each pass has a rate other than the one before, so the map is rebuilt every time and the
    // count covers the rebuild too.
    for (int rate : { 48000, 44100, 48000 })
    {
        // Stored without touching the sequence number, which is enough here because writing and
        // reading happen on the same thread.
        proc->taps[proc->tapEngine.load()][0].sampleRate.store((float) rate);
        ASSERT_TRUE(feed.update());
        EXPECT_EQ(feed.tracker.update(feed.cut.data(), feed.pre.data(), res.data()), 8);
    }
    EXPECT_EQ(scope.count(), 0);
    EXPECT_GT(res[0].freqHz, 0.0);
}
