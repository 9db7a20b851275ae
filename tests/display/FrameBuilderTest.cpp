/*
 * Feeds a display model fixed spectra, cuts and resonances and checks the items that frame()
 * writes into its layers. The fixture's arrays enter the model through step(), phase() then shifts
 * model time without a new step, and build() turns the resulting state into items. Layers 1, 2, 4
 * and 5 are rebuilt only when their bit, 1 << layer, is passed. Many expected positions follow
 * from two scales: column i lies at x = 12 + 2i, and a level of db lies at y = 284 - 2db.
 */
#include "Ufuk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace reso::ufuk;

namespace
{
// Layers 0 and 3 have no bit here, yet they are filled as well.
constexpr unsigned allLayers = 2 | 4 | 16 | 32;

class FrameBuilderTest : public ::testing::Test
{
protected:
    // -90 dB is below the -84 dB at which the level scale bottoms out, so an untouched fixture
    // draws a flat line at y 452.
    FrameBuilderTest() { level(-90.0); }

    void level(double db)
    {
        pre.fill(db);
        post.fill(db);
        cut.fill(0.0);
    }

    // The default is one 60 Hz tick, so about 19 calls fit into a 320 ms row interval, while
    // step(320.0) stores one history row per call.
    void step(double ms = 1000.0 / 60.0)
    {
        model->beginStep(ms);
        model->setResonances(res, resCount, false);
        model->endStep({ pre.data(), post.data(), cut.data() });
    }

    // Moves model time within the current 320 ms interval: phase 0 … 1.
    void phase(double phi) { model->clock = model->lastPush + 0.32 * phi; }

    void build(unsigned bits = allLayers) { model->frame(frame, bits, 0.0); }

    // There is no check against used(), so assert the count before reading: an index at or past it
    // is not part of the current frame.
    const Item& at(int layer, int i) const { return frame.layers[(size_t) layer][(size_t) i]; }
    int used(int layer) const { return frame.used[(size_t) layer]; }

    // Gives one digit per item in stored order, so "0001" is three items of kind 0 followed by one
    // of kind 1. This reads well only while kinds stay below 10.
    std::string kinds(int layer, int from = 0) const
    {
        std::string s;
        for (int i = from; i < used(layer); ++i)
            s += (char) ('0' + at(layer, i).kind);
        return s;
    }

    std::unique_ptr<Ufuk> model = std::make_unique<Ufuk>(Params {});
    Frame frame;
    std::array<double, COLUMNS> pre {}, post {}, cut {};
    ResIn res[SLOTS] {};
    int resCount = 0;
};

// Floats are compared exactly, because a layer that was left alone must hold the very same values.
// A NaN in either item makes the two differ.
bool sameItem(const Item& a, const Item& b)
{
    if (a.kind != b.kind || a.colour != b.colour || a.width != b.width || a.alpha != b.alpha || a.fill != b.fill
        || a.outline != b.outline || a.x != b.x || a.y != b.y || a.w != b.w || a.h != b.h || a.text != b.text
        || a.pts.size() != b.pts.size())
        return false;
    for (size_t i = 0; i < a.pts.size(); ++i)
        if (a.pts[i].x != b.pts[i].x || a.pts[i].y != b.pts[i].y)
            return false;
    return true;
}

// Only the first used items are compared; anything stored behind them is ignored.
bool sameLayer(const Frame& a, const Frame& b, int layer)
{
    const auto l = (size_t) layer;
    if (a.used[l] != b.used[l])
        return false;
    for (int i = 0; i < a.used[l]; ++i)
        if (! sameItem(a.layers[l][(size_t) i], b.layers[l][(size_t) i]))
            return false;
    return true;
}
} // namespace

TEST_F(FrameBuilderTest, LayersLeftOutOfTheBitsKeepTheirItems)
{
    model->params.delta = true;
    res[0] = { 1000.0, 6.0, -20.0 };
    resCount = 1;
    level(-40.0);
    // Half a second of ticks with delta on lets the delta look rise far enough to fill layer 2
    // before the frame is copied.
    for (int i = 0; i < 30; ++i)
        step();
    build();
    const Frame before = frame;
    ASSERT_GT(used(2), 0);
    ASSERT_EQ(used(5), 1);

    // The state behind the layers has to change here, or a rebuilt layer could equal the copy by
    // chance. The later builds confirm that layers 1 and 4 do come out different for this state.
    model->params.delta = false;
    model->params.focusLowHz = 500.0;
    model->curve.activeBand = 2;
    level(-30.0);
    for (int i = 0; i < 10; ++i)
        step();
    build(0);
    for (int layer : { 1, 2, 4, 5 })
        EXPECT_TRUE(sameLayer(frame, before, layer)) << layer;
    EXPECT_FALSE(sameLayer(frame, before, 3)) << "the current spectrum is rebuilt on every call";

    build(16);
    EXPECT_FALSE(sameLayer(frame, before, 4));
    EXPECT_GT(at(4, 0).w, before.layers[4][0].w);
    for (int layer : { 1, 2, 5 })
        EXPECT_TRUE(sameLayer(frame, before, layer)) << layer;

    build(2 | 4 | 32);
    EXPECT_FALSE(sameLayer(frame, before, 1));
    EXPECT_EQ(used(2), 3) << "delta look still above its threshold";
    EXPECT_EQ(used(5), 1);
}

// With 25 rows stored 320 ms apart, half a phase gives ages 0.5 to 24.5, newest at index 0. The
// current line lies at 284 + 2 * 60 = 404. As y grows downwards, a smaller y at a higher index
// means that the older row sits higher.
TEST_F(FrameBuilderTest, FlatSpectrumGivesOneFullRunPerRowOlderRowsAbove)
{
    level(-60.0);
    for (int i = 0; i < 25; ++i)
        step(320.0);
    phase(0.5);
    build();
    ASSERT_EQ(used(3), 1);
    EXPECT_EQ(at(3, 0).pts.size(), 351u);
    EXPECT_EQ(at(3, 0).pts[0].y, 404.0f);

    ASSERT_EQ(used(0), 25);
    for (int k = 0; k < 25; ++k)
    {
        ASSERT_EQ(at(0, k).pts.size(), 351u) << k;
        if (k > 0)
        {
            EXPECT_LT(at(0, k).pts[0].y, at(0, k - 1).pts[0].y) << k;
        }
    }
}

TEST_F(FrameBuilderTest, NewestFloorRowRisesAboutNineteenUnitsBeforeTheNextTake)
{
    step();
    phase(0.0);
    build();
    EXPECT_EQ(used(0), 0) << "a row on the current line is hidden";

    // Just before the next row is due, the age is 0.99 rows: (1 - 0.99 / 25)^1.7 is about 0.934,
    // which puts the row at y 433.1, about 18.9 above the floor at 452.
    const double phi = 0.99;
    phase(phi);
    build();
    ASSERT_EQ(used(0), 1);
    const double expected = 168.0 + 284.0 * std::pow(1.0 - phi / 25.0, 1.7);
    EXPECT_NEAR(at(0, 0).pts[0].y, expected, 0.006);
    EXPECT_NEAR(452.0 - at(0, 0).pts[0].y, 19.0, 0.5);
}

TEST_F(FrameBuilderTest, OldestRowsFadeAndLeave)
{
    for (int i = 0; i < 25; ++i)
        step(320.0);
    // At phase 0 the ages run from 0 to 24, and the row of age 0 is hidden; at phase 1 they run
    // from 1 to 25, and the row of age 25 is gone. The fade values fit (25 - age) / 2 at the end
    // of a row's life.
    const struct
    {
        double phi;
        int ridges;
        double oldestAge;
        double fade;
    } cases[] = {
        { 0.0, 24, 24.0, 0.5 },  // the newest row lies on the current line
        { 0.5, 25, 24.5, 0.25 },
        { 1.0, 24, 24.0, 0.5 },  // the oldest row has reached age 25
    };
    for (const auto& c : cases)
    {
        phase(c.phi);
        build();
        ASSERT_EQ(used(0), c.ridges) << c.phi;
        const double t = 1.0 - c.oldestAge / 25.0;
        const Item& oldest = at(0, c.ridges - 1);
        EXPECT_NEAR(oldest.alpha, (0.16 + 0.47 * std::pow(t, 1.3)) * c.fade, 0.0005) << c.phi;
        EXPECT_NEAR(oldest.width, 0.6 + 0.9 * t, 0.005) << c.phi;
    }
}

// Only cut varies while pre and post stay flat, so the slit comes from the cut alone. Columns 100
// to 104 span x 212 to 220. The row is 0.5 intervals old, so t is 0.98, and a 3 dB cut at 6 dB
// depth halves the alpha.
TEST_F(FrameBuilderTest, SlitsMarkCutStretchesOfAVisibleRow)
{
    level(-60.0);
    for (int i = 100; i <= 104; ++i)
        cut[(size_t) i] = 3.0;
    cut[200] = 2.0; // a single column: no slit
    cut[300] = 0.5; // below the slit threshold
    step();
    phase(0.5);
    build();
    ASSERT_EQ(kinds(0), "00");
    const Item& ridge = at(0, 0);
    const Item& slit = at(0, 1);
    EXPECT_EQ(ridge.pts.size(), 351u);
    ASSERT_EQ(slit.pts.size(), 5u);
    EXPECT_EQ(slit.pts.front().x, 212.0f);
    EXPECT_EQ(slit.pts.back().x, 220.0f);
    EXPECT_EQ(slit.colour, 0xFFBE26u);
    const double t = 1.0 - 0.5 / 25.0;
    EXPECT_NEAR(slit.width, 1.6 + 0.9 * t, 0.005);
    EXPECT_NEAR(slit.alpha, 0.5 * (0.35 + 0.59 * std::pow(t, 1.2)), 0.0005) << "cut 3 of a 6 dB depth";
}

// Landing lowers the tip from y 74 by 270 * land, so 0.5 gives 209 and 1.0 gives 344, the level of
// -30 dB. The bypass look leaves a stem with its tip at 74 + 8 * bypass.
TEST_F(FrameBuilderTest, NeedleShowsWhatItsLandingAndTheLooksAllow)
{
    const struct
    {
        const char* what;
        double freqHz, depth, land, bypass, delta;
        const char* kinds; // layer 3 after the current line
        double tip;
    } cases[] = {
        { "not landed", 1000, 6.0, 0.005, 0.0, 0.0, "", 0 },
        { "not landed, half bypassed: a stub", 1000, 6.0, 0.005, 0.5, 0.0, "00", 78.0 },
        { "bypassed: stem only", 1000, 6.0, 1.0, 0.995, 0.0, "0", 74.0 + 8.0 * 0.995 },
        { "shallow: no plate, no value", 1000, 0.4, 1.0, 0.0, 0.0, "0001", 344.0 },
        { "landed", 1000, 6.0, 1.0, 0.0, 0.0, "000112", 344.0 },
        { "outside the focus", 14000, 6.0, 1.0, 0.0, 0.0, "0001", 344.0 },
        { "full delta look", 1000, 6.0, 1.0, 0.0, 0.995, "00", 344.0 },
        { "half landed", 1000, 6.0, 0.5, 0.0, 0.0, "00", 74.0 + 270.0 * 0.5 },
    };
    for (const auto& c : cases)
    {
        // A fresh model with its state set directly, and no step taken, keeps each case free of
        // easing and of the case before it.
        Ufuk m(Params {});
        m.pre.fill(-30.0); // y 344
        m.post.fill(-30.0);
        m.resCount = 1;
        m.res[0] = { c.freqHz, c.depth, -30.0 };
        m.depth[0] = c.depth;
        m.land[0] = c.land;
        m.bypassLook = c.bypass;
        m.deltaLook = c.delta;
        Frame f;
        m.frame(f, allLayers, 0.0);
        std::string k;
        // Item 0 of layer 3 is the current spectrum, so the needle starts at item 1.
        for (int i = 1; i < f.used[3]; ++i)
            k += (char) ('0' + f.layers[3][(size_t) i].kind);
        EXPECT_EQ(k, c.kinds) << c.what;
        if (k.empty())
            continue;
        const Item& stem = f.layers[3][1];
        EXPECT_NEAR(stem.pts[1].y, c.tip, 0.006) << c.what;
        // The fourth needle item is a bar 2 units high per dB of depth but at least 1: 6 dB gives
        // 12, and 0.4 dB gives 1 instead of 0.8.
        if (k.size() >= 4)
        {
            EXPECT_EQ(f.layers[3][4].h, c.depth < 0.5 ? 1.0f : (float) (2 * c.depth)) << c.what;
        }
    }
}

// The well spans x 12 to 712. A limit of 100 Hz maps to x 90.40, hence a left width of 78.40.
// Limits beyond the axis are clamped to the well's edges, crossed limits shade from both sides in
// full, and NaN limits leave both shades with zero width.
TEST_F(FrameBuilderTest, FocusShadingCoversTheSidesOfTheWell)
{
    const double nan = std::nan("");
    const struct
    {
        double low, high;
        float leftW, rightX, rightW;
    } cases[] = {
        { 100.0, 13000.0, 78.40f, 663.55f, 48.45f },
        { 10.0, 30000.0, 0.0f, 712.0f, 0.0f },
        { 30000.0, 10.0, 700.0f, 12.0f, 700.0f },
        { nan, nan, 0.0f, 712.0f, 0.0f },
        { 0.0, -5.0, 0.0f, 12.0f, 700.0f },
    };
    for (const auto& c : cases)
    {
        model->params.focusLowHz = c.low;
        model->params.focusHighHz = c.high;
        build(16);
        ASSERT_EQ(used(4), 2);
        EXPECT_EQ(at(4, 0).x, 12.0f);
        EXPECT_EQ(at(4, 0).w, c.leftW) << c.low;
        EXPECT_EQ(at(4, 1).x, c.rightX) << c.high;
        EXPECT_EQ(at(4, 1).w, c.rightW) << c.high;
        EXPECT_EQ(at(4, 1).h, 474.0f);
        EXPECT_EQ(at(4, 1).fill, 0x0B0C0Eu);
        EXPECT_EQ(at(4, 1).alpha, 0.62f);
    }
}

TEST_F(FrameBuilderTest, ToleranceSimplifiesStraightStretches)
{
    level(-60.0);
    // A triangle rising 10 dB, or 20 units, at column 155 (x 322), with its feet at columns 150
    // and 160.
    for (int i = 150; i <= 160; ++i)
        post[(size_t) i] = pre[(size_t) i] = -60.0 + 2.0 * (5 - std::abs(i - 155));
    step();
    model->frame(frame, 0, 0.0);
    EXPECT_EQ(at(3, 0).pts.size(), 351u);
    model->frame(frame, 0, 0.5);
    // Both ends, the foot of each flank and the tip.
    ASSERT_EQ(at(3, 0).pts.size(), 5u);
    EXPECT_EQ(at(3, 0).pts[2].x, 322.0f);
    EXPECT_EQ(at(3, 0).pts[2].y, 404.0f - 20.0f);
}

TEST_F(FrameBuilderTest, NonFiniteInputNeverReachesAnItem)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    model->params.delta = true;
    // Finite steps come first so that history rows and the delta look exist before the bad values
    // arrive.
    level(-40.0);
    for (int i = 0; i < 40; ++i)
        step();
    pre[20] = nan;
    post[21] = inf;
    post[22] = -inf;
    cut[23] = nan;
    cut[24] = inf;
    res[0] = { nan, 6.0, 0.0 };
    res[1] = { 2000.0, nan, nan };
    res[2] = { 3000.0, inf, 0.0 };
    res[3] = { inf, 3.0, 0.0 };
    resCount = 4;
    // Half a second is longer than the row interval, so at least one history row is taken from the
    // bad input.
    for (int i = 0; i < 30; ++i)
        step();
    model->beginStep(nan);
    model->params.focusLowHz = nan;
    model->params.depthDb = nan;
    // These fields are written after the last full step, so the bad values are in place when the
    // frame is built. A handle at 0 Hz counts as bad too, since zero has no finite logarithm.
    model->curve.db[30] = nan;
    model->curve.db[31] = inf;
    model->curve.handleDb[0] = nan;
    model->curve.handleHz[1] = 0.0;
    model->curve.handleHz[2] = nan;
    model->deltaLook = 0.5;
    build();

    int items = 0;
    for (int layer = 0; layer < 6; ++layer)
        for (int i = 0; i < used(layer); ++i, ++items)
        {
            const Item& it = at(layer, i);
            for (const auto& p : it.pts)
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << layer << " " << i;
            if (it.kind == 0)
                EXPECT_TRUE(std::isfinite(it.width)) << layer << " " << i;
            else
                EXPECT_TRUE(std::isfinite(it.x) && std::isfinite(it.y) && std::isfinite(it.w) && std::isfinite(it.h))
                    << layer << " " << i;
            EXPECT_TRUE(std::isfinite(it.alpha)) << layer << " " << i;
            // Looks for single letters, not words: this catches "nan" and "inf", but a label
            // containing a lower-case n, a, i or f would fail as well.
            EXPECT_EQ(it.text.find_first_of("naif"), std::string::npos) << it.text;
        }
    // Keeps the test from passing on an empty frame.
    EXPECT_GT(items, 20);
}
