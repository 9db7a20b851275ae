/*
 * Checks how a cut curve, one depth per column, becomes at most eight followed resonances in fixed
 * output slots. The fixture runs one update at a time on a synthetic cut, and the tests then read
 * the output slots or the tracker's own tracks. Tracks carry over between updates, so the tests of
 * matching, misses and slot reuse depend on the order of their updates; some write tracks directly
 * to begin partway through such a sequence.
 */
#include "ResonanceTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace reso::ufuk;
using reso::ui::ResonanceTracker;

namespace
{
using Columns = std::array<double, COLUMNS>;

struct Peak
{
    int col;
    double depth;
};

// Columns not listed stay at 0 dB, so a listed peak competes only with other listed ones.
Columns cutWith(std::initializer_list<Peak> peaks)
{
    Columns cut {};
    for (const auto& p : peaks)
        cut[(size_t) p.col] = p.depth;
    return cut;
}

// The column whose frequency an output slot shows, or -1 for an empty slot.
int colOf(const ResIn& r)
{
    if (r.freqHz <= 0.0)
        return -1;
    // An eased track lies between columns, so the nearest is picked by frequency ratio; the check
    // above keeps a zero out of the division.
    const auto& f = colF();
    const auto it = std::min_element(f.begin(), f.end(), [&](double a, double b) {
        return std::abs(std::log(a / r.freqHz)) < std::abs(std::log(b / r.freqHz));
    });
    return (int) (it - f.begin());
}

class Tracker : public ::testing::Test
{
protected:
    int update(const Columns& cut)
    {
        // The ramp gives each column its own level, -30 dB at column 100 for example, so a copied
        // level shows which column it came from.
        for (size_t i = 0; i < COLUMNS; ++i)
            level[i] = -40.0 + 0.1 * (double) i;
        return tracker.update(cut.data(), level.data(), out.data());
    }

    // Sorted, so comparisons ignore slot order; two tracks on one column are listed twice.
    std::vector<int> trackedColumns() const
    {
        std::vector<int> cols;
        for (const auto& r : out)
            if (r.freqHz > 0.0)
                cols.push_back(colOf(r));
        std::sort(cols.begin(), cols.end());
        return cols;
    }

    double lnCol(int col) const { return std::log(colF()[(size_t) col]); }

    ResonanceTracker tracker;
    Columns level {};
    std::array<ResIn, SLOTS> out {};
};
} // namespace

TEST_F(Tracker, CandidatesArePeaksOfAtLeastHalfADecibelThatRiseAndLeadTheirNeighbourhood)
{
    struct Case
    {
        const char* what;
        Columns cut;
        std::vector<int> expected;
    };
    Columns flat = cutWith({});
    for (int k = 150; k <= 153; ++k)
        flat[(size_t) k] = 2.0;

    const Case cases[] {
        { "below the threshold", cutWith({ { 100, 0.49 } }), {} },
        { "at the threshold", cutWith({ { 100, 0.5 } }), { 100 } },
        { "a deeper column 4 away hides it", cutWith({ { 100, 2.0 }, { 104, 3.0 } }), { 104 } },
        { "5 away both count", cutWith({ { 100, 2.0 }, { 105, 3.0 } }), { 100, 105 } },
        { "a flat run gives its leftmost", flat, { 150 } },
        { "the outer columns never", cutWith({ { 0, 5.0 }, { 350, 5.0 } }), {} },
        { "next to the outer columns", cutWith({ { 1, 5.0 }, { 349, 5.0 } }), { 1, 349 } },
    };

    for (const auto& c : cases)
    {
        // A track left from the previous case would still show its frequency, so each case starts
        // with empty slots.
        tracker = {};
        // The result is the slot count, 8 even when nothing is tracked.
        EXPECT_EQ(update(c.cut), 8) << c.what;
        EXPECT_EQ(trackedColumns(), c.expected) << c.what;
    }
}

TEST_F(Tracker, OnlyTheThirtyTwoLowestPeaksAreConsideredThenTheEightDeepest)
{
    Columns cut {};
    for (int j = 0; j < 40; ++j)
        cut[(size_t) (5 + 8 * j)] = 1.0 + 0.1 * j; // deeper as they rise: the eight above the 32nd would win

    update(cut);

    // The 32 lowest peaks end at column 253; the eight deepest of them are j = 24 to 31, from 3.4
    // dB at column 197 to 4.1 dB at column 253.
    std::vector<int> expected;
    for (int j = 24; j < 32; ++j)
        expected.push_back(5 + 8 * j);
    EXPECT_EQ(trackedColumns(), expected);

    // Deepest first into the lowest slots.
    EXPECT_EQ(colOf(out[0]), 5 + 8 * 31);
    EXPECT_EQ(colOf(out[7]), 5 + 8 * 24);
    EXPECT_DOUBLE_EQ(out[0].depthDb, 1.0 + 0.1 * 31);
    EXPECT_DOUBLE_EQ(out[0].levelDb, level[5 + 8 * 31]);
}

TEST_F(Tracker, AMatchedTrackEasesTowardsItsPeakByThreeTenths)
{
    update(cutWith({ { 100, 3.0 } }));
    update(cutWith({ { 102, 4.0 } }));

    // Frequency alone is eased: it covers 30 % of the way from column 100 to 102, while depth and
    // level jump to the new peak's values.
    const auto& t = tracker.tracks[0];
    EXPECT_TRUE(t.active);
    EXPECT_NEAR(t.lnF, lnCol(100) + 0.3 * (lnCol(102) - lnCol(100)), 1e-12);
    EXPECT_DOUBLE_EQ(t.depthDb, 4.0);
    EXPECT_DOUBLE_EQ(t.levelDb, level[102]);
    EXPECT_EQ(t.misses, 0);
    EXPECT_FALSE(tracker.tracks[1].active);
    EXPECT_NEAR(out[0].freqHz, std::exp(t.lnF), 1e-9);
}

TEST_F(Tracker, AMatchNeedsADistanceBelowFourHundredthsInLnF)
{
    for (const auto& [offset, matches] : { std::pair { 0.0399, true }, std::pair { 0.0401, false } })
    {
        tracker = {};
        tracker.tracks[0] = { true, lnCol(200) + offset, 1.0, -50.0, 0 };
        update(cutWith({ { 200, 2.0 } }));

        EXPECT_EQ(tracker.tracks[0].misses, matches ? 0 : 1) << offset;
        EXPECT_EQ(tracker.tracks[1].active, ! matches) << offset; // an unmatched peak starts its own track
    }
}

TEST_F(Tracker, TheLowerSlotTakesAContestedPeakAndEachPeakIsUsedOnce)
{
    tracker.tracks[2] = { true, lnCol(120), 1.0, -50.0, 0 };
    tracker.tracks[5] = { true, lnCol(120), 1.0, -50.0, 0 };
    update(cutWith({ { 120, 2.0 } }));

    EXPECT_EQ(tracker.tracks[2].misses, 0);
    EXPECT_DOUBLE_EQ(out[2].depthDb, 2.0);
    // The track that lost the contest counts a miss and reports zero depth but keeps its
    // frequency, which is why column 120 is listed twice below.
    EXPECT_EQ(tracker.tracks[5].misses, 1);
    EXPECT_DOUBLE_EQ(out[5].depthDb, 0.0);
    EXPECT_GT(out[5].freqHz, 0.0);
    EXPECT_EQ(trackedColumns(), (std::vector<int> { 120, 120 }));
}

TEST_F(Tracker, ALostPeakShowsNoDepthSurvivesAHundredMissesAndFreesOnTheNext)
{
    update(cutWith({ { 80, 3.0 } }));
    const Columns empty {};
    for (int miss = 1; miss <= 100; ++miss)
    {
        update(empty);
        ASSERT_TRUE(tracker.tracks[0].active) << miss;
        EXPECT_DOUBLE_EQ(out[0].depthDb, 0.0);
        EXPECT_EQ(colOf(out[0]), 80);
    }
    // Miss 101 is the one that frees the slot; a frequency of 0 marks it empty.
    update(empty);
    EXPECT_FALSE(tracker.tracks[0].active);
    EXPECT_EQ(out[0].freqHz, 0.0);
}

TEST_F(Tracker, APeakReturningBeforeTheSlotIsFreedIsTakenByTheSameSlot)
{
    update(cutWith({ { 10, 5.0 }, { 80, 3.0 } }));
    ASSERT_EQ(colOf(out[1]), 80);
    for (int miss = 0; miss < 100; ++miss)
        update(cutWith({ { 10, 5.0 } }));

    // Slot 1 has exactly 100 misses here, the most it can survive. Column 81 is close enough to
    // match, so the slot is kept and its miss count returns to 0.
    update(cutWith({ { 10, 5.0 }, { 81, 2.0 } }));
    EXPECT_EQ(tracker.tracks[1].misses, 0);
    EXPECT_DOUBLE_EQ(out[1].depthDb, 2.0);
    EXPECT_FALSE(tracker.tracks[2].active);
}

TEST_F(Tracker, NewTracksTakeTheLowestFreeSlots)
{
    tracker.tracks[0] = { true, lnCol(20), 1.0, -50.0, 0 };
    tracker.tracks[2] = { true, lnCol(300), 1.0, -50.0, 0 };
    // The peaks at 20 and 300 match their tracks first; the two left over fill slots 1 and 3,
    // deepest first, so 150 comes before 200.
    update(cutWith({ { 20, 2.0 }, { 300, 2.0 }, { 150, 6.0 }, { 200, 5.0 } }));

    EXPECT_EQ(colOf(out[1]), 150);
    EXPECT_EQ(colOf(out[3]), 200);
    EXPECT_EQ(colOf(out[0]), 20);
    EXPECT_EQ(colOf(out[2]), 300);
}

TEST_F(Tracker, PeaksBeyondEightFreeSlotsAreDropped)
{
    for (int i = 0; i < SLOTS; ++i)
        tracker.tracks[(size_t) i] = { true, lnCol(20 + 10 * i), 1.0, -50.0, 0 };
    // Column 300 is too far from the tracks at columns 20 to 90 to match, and its 9 dB do not push
    // any of them out.
    update(cutWith({ { 300, 9.0 } }));

    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const ResIn& r) { return colOf(r) == 300; }), 0);
    for (const auto& t : tracker.tracks)
        EXPECT_EQ(t.misses, 1);
}
