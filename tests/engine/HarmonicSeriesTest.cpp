#include "Detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A main detector at 48 kHz whose prominence and smoothed spectrum are set by
// hand, so that series candidates lie at exact frequencies.
struct SeriesBench
{
    explicit SeriesBench(int n = 2048, vesk::Tuning t = {})
    {
        t.fftSize = n;
        det.prepare(n, 48000.0, t, n / 4);
    }

    // A one-bin prominence peak whose smoothed-spectrum parabola peaks at hz.
    int place(float hz, float promDb = 10.0f)
    {
        const float pos = hz / det.binHz;
        const int j = (int) std::lround(pos);
        const float offset = pos - (float) j;
        det.prominence[(size_t) j] = promDb;
        det.smoothed[(size_t) j - 1] = -1.0f - 2.0f * offset;
        det.smoothed[(size_t) j] = 0.0f;
        det.smoothed[(size_t) j + 1] = -1.0f + 2.0f * offset;
        return j;
    }
    void clear()
    {
        std::fill(det.prominence.begin(), det.prominence.end(), 0.0f);
        std::fill(det.smoothed.begin(), det.smoothed.end(), 0.0f);
    }
    bool member(float hz) const { return det.membership[(size_t) std::lround(hz / det.binHz)] != 0; }

    vesk::Detector det;
};

std::vector<float> multiples(float f0, std::initializer_list<int> ranks)
{
    std::vector<float> f;
    for (int k : ranks)
        f.push_back(f0 * (float) k);
    return f;
}
} // namespace

TEST(HarmonicSeries, AcceptanceNeedsFourDenseOrSixMembers)
{
    struct Case
    {
        const char* name;
        std::vector<float> partials;
        std::vector<float> others; // prominent peaks outside the series
        bool accepted;
        int members;
        float share;
    };
    const Case cases[] = {
        { "110 to 440 Hz", multiples(110.0f, { 1, 2, 3, 4 }), { 1400.0f }, true, 4, 0.8f },
        { "ranks 1 2 3 5 7", multiples(100.0f, { 1, 2, 3, 5, 7 }), {}, true, 5, 1.0f },
        { "ranks 1 2 5 9", multiples(100.0f, { 1, 2, 5, 9 }), {}, false, 0, 0.0f },
        { "six over 16 ranks", multiples(100.0f, { 1, 4, 7, 10, 13, 16 }), {}, true, 6, 1.0f },
        { "five over 16 ranks", multiples(100.0f, { 1, 4, 7, 10, 16 }), {}, false, 0, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SeriesBench s;
        for (float hz : c.partials)
            s.place(hz);
        for (float hz : c.others)
            s.place(hz);
        s.det.markHarmonics();

        EXPECT_EQ(s.det.seriesCandidates, (int) (c.partials.size() + c.others.size()));
        EXPECT_EQ(s.det.seriesFound > 0, c.accepted);
        EXPECT_EQ(s.det.maxSeriesMembers, c.members);
        EXPECT_NEAR(s.det.harmonicShare, c.share, 1e-5f);
        for (float hz : c.partials)
        {
            const size_t bin = (size_t) std::lround(hz / s.det.binHz);
            for (size_t k = bin - 1; k <= bin + 1; ++k)
            {
                EXPECT_EQ(s.det.membership[k] != 0, c.accepted) << hz << " Hz, bin " << k;
                EXPECT_EQ(s.det.harmonicMarks[k] > 0, c.accepted) << hz << " Hz, bin " << k;
            }
        }
        for (float hz : c.others)
            EXPECT_FALSE(s.member(hz)) << hz;
    }
}

// A bin that was prominent outside any series has lost likelihood; when it then
// joins a series it is marked only once its likelihood is back at 0.78, while
// the other members, quiet until now, are marked at once.
TEST(HarmonicSeries, MarksFollowTheLikelihood)
{
    SeriesBench s;
    vesk::Detector& d = s.det;
    const int lone = s.place(1453.125f); // bin 62
    for (int k = 0; k < 100; ++k)
        d.markHarmonics();
    EXPECT_LT(d.likelihood[(size_t) lone], 0.78f);
    EXPECT_EQ(d.harmonicMarks[(size_t) lone], 0);

    for (int bin : { 31, 93, 124 }) // partials 1, 3 and 4 of 726.5625 Hz
        d.prominence[(size_t) bin] = 10.0f;
    d.markHarmonics();
    EXPECT_TRUE(s.member(1453.125f));
    EXPECT_EQ(d.harmonicMarks[(size_t) lone], 0);
    for (int bin : { 61, 63, 30, 31, 32, 93, 124 })
        EXPECT_EQ(d.harmonicMarks[(size_t) bin], d.harmonicHold) << bin;

    int decisions = 1;
    while (d.harmonicMarks[(size_t) lone] == 0 && decisions < 1000)
    {
        d.markHarmonics();
        ++decisions;
    }
    // From 0.653 back to 0.78 with the 2.5 s smoother: about 107 decisions.
    EXPECT_NEAR(decisions, 107, 3);

    // Marks age by one per decision once the series is gone.
    s.clear();
    for (int k = 1; k < d.harmonicHold; ++k)
        d.markHarmonics();
    EXPECT_EQ(d.harmonicMarks[31], 1);
    d.markHarmonics();
    EXPECT_EQ(d.harmonicMarks[31], 0);
}

TEST(HarmonicSeries, MarkingModes)
{
    struct Case
    {
        const char* name;
        float likelihoodMark;
        bool harmonicsOn;
        bool marked;
        bool viaMembership;
    };
    const Case cases[] = {
        { "likelihood", 0.78f, true, true, true },
        { "direct", 0.0f, true, true, false },
        { "off", 0.78f, false, false, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vesk::Tuning t;
        t.likelihoodMark = c.likelihoodMark;
        t.harmonicsOn = c.harmonicsOn;
        SeriesBench s(2048, t);
        for (int bin : { 31, 62, 93, 124 })
            s.det.prominence[(size_t) bin] = 10.0f;
        s.det.markHarmonics();
        EXPECT_EQ(s.det.seriesFound > 0, c.marked);
        for (int bin : { 30, 31, 32, 123, 124, 125 })
        {
            EXPECT_EQ(s.det.harmonicMarks[(size_t) bin] == s.det.harmonicHold, c.marked) << bin;
            EXPECT_EQ(s.det.membership[(size_t) bin] != 0, c.viaMembership) << bin;
        }
    }
}

// With low protect off, series below 70 Hz are found first and left unprotected,
// and so is a higher series made only of their partials (here at 4096 points,
// where 55 Hz is above the lowest candidate bin).
TEST(HarmonicSeries, LowSeriesAreLeftUnprotectedWithLowProtectOff)
{
    const auto base = multiples(55.0f, { 1, 2, 3, 4, 5, 6, 7, 8 });
    struct Case
    {
        const char* name;
        bool lowProtectOff;
        std::vector<float> extra;
        std::vector<float> members;
        std::vector<float> nonMembers;
    };
    const Case cases[] = {
        { "low protect on", false, {}, base, {} },
        { "55 Hz and its 110 Hz series", true, {}, {}, base },
        { "110 Hz series reaching beyond", true, { 550.0f, 660.0f, 990.0f }, { 110.0f, 440.0f, 990.0f },
          { 55.0f, 165.0f, 385.0f } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SeriesBench s(4096);
        for (float hz : base)
            s.place(hz);
        for (float hz : c.extra)
            s.place(hz);
        s.det.lowProtectOff = c.lowProtectOff;
        s.det.markHarmonics();
        EXPECT_EQ(s.det.seriesFound > 0, !c.members.empty());
        for (float hz : c.members)
            EXPECT_TRUE(s.member(hz)) << hz;
        for (float hz : c.nonMembers)
            EXPECT_FALSE(s.member(hz)) << hz;
    }
}

// 1020 Hz is 20 Hz above partial 10 of 100 Hz: outside the rank tolerance of
// 14.8 Hz, inside the stretched-partial reach of 34.8 Hz.
TEST(HarmonicSeries, StretchedPartialJoinsAnAcceptedSeries)
{
    for (float inharmonicity : { 0.0002f, 0.0f })
    {
        SCOPED_TRACE(inharmonicity);
        vesk::Tuning t;
        t.inharmonicity = inharmonicity;
        SeriesBench s(2048, t);
        for (float hz : multiples(100.0f, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }))
            s.place(hz);
        s.place(1020.0f);
        s.det.markHarmonics();

        int lowest = 0, highest = 0;
        EXPECT_EQ(s.det.matchRanks(100.0f, lowest, highest), 9);
        EXPECT_EQ(s.det.rankSlots[10], -1);
        EXPECT_EQ(lowest, 1);
        EXPECT_EQ(highest, 9);

        EXPECT_EQ(s.member(1020.0f), inharmonicity > 0.0f);
        EXPECT_EQ(s.det.maxSeriesMembers, 9); // late members do not count
    }
}

TEST(HarmonicSeries, RankSlotKeepsTheMoreProminentCandidate)
{
    struct Case
    {
        float first, second;
        int winner; // index of the candidate in slot 16
    };
    const Case cases[] = { { 10.0f, 12.0f, 1 }, { 12.0f, 10.0f, 0 }, { 10.0f, 10.0f, 0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        SeriesBench s;
        // Both lie within the tolerance of partial 16 of 1 kHz.
        s.place(15960.0f, c.first);
        s.place(16040.0f, c.second);
        s.det.findSeries();
        ASSERT_EQ(s.det.candidateCount, 2);
        int lowest = 0, highest = 0;
        EXPECT_EQ(s.det.matchRanks(1000.0f, lowest, highest), 1);
        EXPECT_EQ(s.det.rankSlots[16], c.winner);
        EXPECT_EQ(lowest, 16);
        EXPECT_EQ(highest, 16);
    }
}

TEST(HarmonicSeries, KeepsTheFortyEightMostProminentCandidates)
{
    SeriesBench s;
    for (int k = 0; k < 60; ++k)
        s.det.prominence[(size_t) (10 + 3 * k)] = k == 59 ? 20.0f : 10.0f;
    s.det.findSeries();
    EXPECT_EQ(s.det.seriesCandidates, 48);
    EXPECT_EQ(s.det.candidates[0].bin, 10 + 3 * 59);
    EXPECT_EQ(s.det.candidates[1].bin, 13);
}
