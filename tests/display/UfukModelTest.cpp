/*
 * Checks the display model's state over time: smoothed levels, the ring of history rows, needle
 * positions and the looks that follow the switches. The fixture feeds one step of constant or
 * hand-edited columns by opening the step with its length and closing it with the signals.
 * Resonances enter through a separate call that does not need a step around it. Many expected
 * values are one easing step written out, so they depend on the 60 Hz step length and the time
 * constants used here.
 */
#include "Ufuk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace reso::ufuk;

namespace
{
constexpr double stepMs = 1000.0 / 60.0;
constexpr double inf = std::numeric_limits<double>::infinity();

double factor(double tMs) { return 1.0 - std::exp(-stepMs / tMs); }

class UfukModel : public ::testing::Test
{
protected:
    void fill(double preDb, double postDb, double cutDb)
    {
        pre.fill(preDb);
        post.fill(postDb);
        cut.fill(cutDb);
    }

    // The step length must be set before the signals arrive, because closing the step decides
    // whether a history row is due.
    void step(double ms = stepMs)
    {
        model->beginStep(ms);
        model->endStep({ pre.data(), post.data(), cut.data() });
    }

    // GoogleTest builds a new fixture for each test, so every test begins with a model that has
    // not been stepped.
    std::unique_ptr<Ufuk> model = std::make_unique<Ufuk>(Params {});
    std::array<double, COLUMNS> pre {}, post {}, cut {};
};
} // namespace

TEST_F(UfukModel, FirstStepStartsFromTheSignalAndTakesARow)
{
    fill(-30.0, -40.0, 2.0);
    step();
    EXPECT_TRUE(model->primed);
    // The first step takes the signal unsmoothed; easing from an initial value would not land
    // exactly on -40.
    EXPECT_EQ(model->post[100], -40.0);
    EXPECT_EQ(model->pre[100], -30.0);
    EXPECT_EQ(model->cut[100], 2.0);
    EXPECT_EQ(model->rowCount, 1);
    EXPECT_EQ(model->rows[(size_t) model->head].post[7], -40.0);
    EXPECT_EQ(model->rows[(size_t) model->head].cut[7], 2.0);
    EXPECT_DOUBLE_EQ(model->lastPush, model->clock);
}

TEST_F(UfukModel, LevelsRiseFastAndFallSlowlyWhileCutIsTakenAsIs)
{
    fill(-60.0, -60.0, 0.0);
    step();
    fill(-40.0, -40.0, 5.0);
    step();
    // A rise covers 45 % of the gap, from -60 to -51, and the fall below covers 15 % of it, from
    // -51 to -55.35.
    EXPECT_DOUBLE_EQ(model->post[0], -60.0 + 20.0 * 0.45);
    EXPECT_DOUBLE_EQ(model->pre[0], -60.0 + 20.0 * 0.45);
    EXPECT_EQ(model->cut[0], 5.0);
    fill(-80.0, -80.0, 0.0);
    step();
    EXPECT_DOUBLE_EQ(model->post[0], -51.0 - 29.0 * 0.15);
    EXPECT_EQ(model->cut[0], 0.0);
}

TEST_F(UfukModel, HistoryRowsStayOnTheGridFor36000Steps)
{
    // Row k belongs to the first step at or past k·0.32 s after the first step:
    // step ceil(19.2·k), exact at every fifth row.
    fill(-50.0, -50.0, 0.0);
    std::vector<long> taken;
    for (long s = 0; s < 36000; ++s)
    {
        const int before = model->head;
        const bool wasPushed = model->pushed;
        step();
        // A new head marks a new row. The first row is recognised by the pushed flag instead,
        // since the head need not change for it.
        if (! wasPushed || model->head != before)
            taken.push_back(s);
    }
    std::vector<long> expected;
    // The integer form of ceil(96k / 5), giving steps 0, 20, 39, 58, 77, 96. Timing each row from
    // the previous one would give 0, 20, 40 and drift away from the grid.
    for (long k = 0; (96 * k + 4) / 5 < 36000; ++k)
        expected.push_back((96 * k + 4) / 5);
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(model->rowCount, HISTORY_ROWS);
}

TEST_F(UfukModel, RingKeepsTheNewest25Rows)
{
    fill(-50.0, -50.0, 0.0);
    for (int n = 1; n <= 26; ++n)
    {
        cut.fill(n);
        // 320 ms is exactly one row interval, so each step adds one row.
        step(320.0);
    }
    EXPECT_EQ(model->rowCount, 25);
    // The head is the newest row and age counts upwards from it, wrapping at 25. Age 24 holds 2,
    // because the 26th row has overwritten the first.
    for (int age = 0; age < 25; ++age)
        EXPECT_EQ(model->rows[(size_t) ((model->head + age) % 25)].cut[0], 26 - age) << age;
}

TEST_F(UfukModel, NeedlesLandAndLiftWithTheirTimeConstants)
{
    // From 0.3 dB a needle lands with the attack time but no faster than 25 ms; below that it
    // lifts with the release time but no faster than 60 ms. An attack of 5 ms therefore moves it
    // by 0.4866, not by almost the whole way.
    const struct
    {
        const char* what;
        double depthDb, attackMs, releaseMs, landBefore, landAfter;
    } cases[] = {
        { "0.3 dB lands, attack below the landing minimum", 0.3, 5.0, 120.0, 0.0, factor(25.0) },
        { "slow attack lands with it", 6.0, 100.0, 120.0, 0.0, factor(100.0) },
        { "just below 0.3 dB lifts with the release", 0.29, 5.0, 120.0, 1.0, 1.0 - factor(120.0) },
        { "fast release lifts with the lifting minimum", 0.0, 5.0, 30.0, 1.0, 1.0 - factor(60.0) },
    };
    EXPECT_NEAR(factor(25.0), 0.4866, 1e-4);
    EXPECT_NEAR(factor(60.0), 0.2425, 1e-4);
    EXPECT_NEAR(factor(120.0), 0.1297, 1e-4);
    for (const auto& c : cases)
    {
        Ufuk m(Params {});
        m.params.attackMs = c.attackMs;
        m.params.releaseMs = c.releaseMs;
        m.land[0] = c.landBefore;
        const ResIn r { 1000.0, c.depthDb, -20.0 };
        // No step has been opened, so the model's initial step length applies, the same 1/60 s
        // that factor() assumes.
        m.setResonances(&r, 1, false);
        EXPECT_NEAR(m.land[0], c.landAfter, 1e-12) << c.what;
        EXPECT_EQ(m.depth[0], c.depthDb) << c.what;
    }
}

TEST_F(UfukModel, SlotsBeyondTheCountEmptyAndLiftButKeepTheirResonance)
{
    std::array<ResIn, 12> in {};
    for (int i = 0; i < 12; ++i)
        in[(size_t) i] = { 100.0 * (i + 1), 3.0, -10.0 };
    model->setResonances(in.data(), 12, false);
    EXPECT_EQ(model->resCount, 8);
    EXPECT_EQ(model->res[7].freqHz, 800.0);

    const double landed = model->land[5];
    model->setResonances(in.data(), 3, false);
    // The dropped slots lose their depth at once but keep their frequency, so the needle can lift
    // where it stood.
    EXPECT_EQ(model->resCount, 3);
    for (int i = 3; i < 8; ++i)
    {
        EXPECT_EQ(model->depth[(size_t) i], 0.0) << i;
        EXPECT_NEAR(model->land[(size_t) i], landed * (1.0 - factor(120.0)), 1e-12) << i;
        EXPECT_EQ(model->res[(size_t) i].freqHz, 100.0 * (i + 1)) << i;
    }

    // A negative count and a null array both count as no resonances, whatever the other argument
    // says.
    model->setResonances(in.data(), -4, false);
    EXPECT_EQ(model->resCount, 0);
    model->setResonances(nullptr, 5, false);
    EXPECT_EQ(model->resCount, 0);
}

TEST_F(UfukModel, SmoothDepthEasesWithAttackAndRelease)
{
    ResIn r { 1000.0, 6.0, -20.0 };
    model->setResonances(&r, 1, true);
    // With smoothing on, depth rises with the 5 ms attack, to about 5.79 dB in one step, and falls
    // with the 120 ms release. With it off, depth takes the input directly.
    EXPECT_NEAR(model->depth[0], 6.0 * factor(5.0), 1e-12);
    model->depth[0] = 6.0;
    r.depthDb = 2.0;
    model->setResonances(&r, 1, true);
    EXPECT_NEAR(model->depth[0], 6.0 - 4.0 * factor(120.0), 1e-12);
    model->setResonances(&r, 1, false);
    EXPECT_EQ(model->depth[0], 2.0);
}

// The focus runs from 100 to 13000 Hz inclusive, so the 9 dB at 99 Hz is passed over for the 3 dB
// at 13000 Hz.
TEST_F(UfukModel, DeepestCutCountsLandedNeedlesInsideTheFocus)
{
    const struct
    {
        const char* what;
        ResIn res[3];
        int count;
        bool bypass;
        double expected;
    } cases[] = {
        { "deepest of several", { { 1000, 2.0, 0 }, { 2000, 5.0, 0 }, { 3000, 4.0, 0 } }, 3, false, 5.0 },
        { "bypass shows none", { { 1000, 2.0, 0 }, { 2000, 5.0, 0 }, { 3000, 4.0, 0 } }, 3, true, 0.0 },
        { "both focus edges count", { { 100, 2.0, 0 }, { 13000, 3.0, 0 }, { 99, 9.0, 0 } }, 3, false, 3.0 },
        { "above the focus", { { 13001, 7.0, 0 }, { 500, 1.0, 0 }, {} }, 2, false, 1.0 },
        { "below 0.3 dB", { { 1000, 0.29, 0 }, {}, {} }, 1, false, 0.0 },
        { "exactly 0.3 dB", { { 1000, 0.3, 0 }, {}, {} }, 1, false, 0.3 },
    };
    for (const auto& c : cases)
    {
        Ufuk m(Params {});
        m.params.bypass = c.bypass;
        // All three slots are filled first, so that the second call, with the case's own count,
        // leaves stale resonances beyond it that must not be counted.
        m.setResonances(c.res, 3, false);
        m.setResonances(c.res, c.count, false);
        EXPECT_DOUBLE_EQ(m.deepestCut(), c.expected) << c.what;
    }
}

TEST_F(UfukModel, LooksStartFromTheSwitchesAndEase)
{
    Params p;
    p.delta = true;
    Ufuk m(p);
    EXPECT_EQ(m.deltaLook, 1.0);
    EXPECT_EQ(m.bypassLook, 0.0);
    m.params.delta = false;
    m.params.bypass = true;
    const double sig[COLUMNS] = {};
    m.endStep({ sig, sig, sig });
    // Looks start at their end values and then cover 18 % of the gap per step: 1 falls to 0.82 and
    // 0 rises to 0.18.
    EXPECT_DOUBLE_EQ(m.deltaLook, 0.82);
    EXPECT_DOUBLE_EQ(m.bypassLook, 0.18);
}

TEST_F(UfukModel, ExampleCurveHasItsFiveHandles)
{
    const double hz[5] = { 160, 520, 1600, 4000, 9000 };
    const double db[5] = { -1.5499, -0.9663, 1.4709, 3.1165, -0.6527 };
    for (int j = 0; j < 5; ++j)
    {
        EXPECT_EQ(model->curve.handleHz[(size_t) j], hz[j]);
        EXPECT_NEAR(model->curve.handleDb[(size_t) j], db[j], 1e-4);
        EXPECT_EQ(model->curve.handleBand[(size_t) j], j + 1);
    }
    // Bands count from 1, so band 4 is the 4000 Hz handle at index 3.
    EXPECT_EQ(model->curve.activeBand, 4);
    // The column values follow the same shape: near 4 kHz the curve peaks at about +3 dB.
    EXPECT_NEAR(model->curve.db[(size_t) colOfX(xOfF(4000.0))], 3.1, 0.1);
}

TEST_F(UfukModel, NonFiniteInputNeverEntersTheState)
{
    fill(-30.0, -30.0, 1.0);
    step();
    pre[10] = std::nan("");
    post[11] = inf;
    post[12] = -inf;
    cut[13] = std::nan("");
    cut[14] = inf;
    step();
    step(std::nan(""));
    step(inf);
    const ResIn bad[3] = { { std::nan(""), 3.0, 0.0 }, { 1000.0, std::nan(""), std::nan("") }, { inf, inf, 0.0 } };
    model->setResonances(bad, 3, true);

    EXPECT_TRUE(std::isfinite(model->clock));
    for (int i = 0; i < COLUMNS; ++i)
    {
        const auto s = (size_t) i;
        ASSERT_TRUE(std::isfinite(model->pre[s]) && std::isfinite(model->post[s]) && std::isfinite(model->cut[s])) << i;
        for (const auto& row : model->rows)
            ASSERT_TRUE(std::isfinite(row.post[s]) && std::isfinite(row.cut[s])) << i;
    }
    // A NaN cut becomes 0 instead of keeping the earlier 1.0. Infinite levels still pull in their
    // direction, but towards finite limits.
    EXPECT_EQ(model->cut[13], 0.0);
    EXPECT_GT(model->post[11], -30.0);
    EXPECT_LT(model->post[12], -84.0);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(std::isfinite(model->res[(size_t) i].freqHz)) << i;
        EXPECT_TRUE(std::isfinite(model->depth[(size_t) i])) << i;
        EXPECT_TRUE(std::isfinite(model->land[(size_t) i])) << i;
    }
    // A frequency that is NaN or infinite is stored as 0, while the slot's depth and needle
    // position stay finite.
    EXPECT_EQ(model->res[0].freqHz, 0.0);
    EXPECT_EQ(model->res[2].freqHz, 0.0);

    // Model time keeps running after a non-finite step, so the history still moves.
    const int rows = model->rowCount;
    step(320.0);
    EXPECT_EQ(model->rowCount, rows + 1);
}
