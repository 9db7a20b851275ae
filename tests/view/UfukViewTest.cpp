/*
 * Tests the view apart from the mouse: its state after construction, how a tick steps the model
 * and picks layers to rebuild, when the sensitivity curve is recomputed, and what is painted with
 * and without a renderer. Pacing and the choice of layers are also checked as plain functions that
 * need no view. Two of the tests plant an impossible value, a count of -1 or a curve point of 1234
 * dB, and look later whether it was overwritten, which shows if the work ran. Tests that need live
 * data start the view and publish before they tick.
 */
#include "AllocationCounter.h"
#include "GLHost.h"
#include "RecordingRenderer.h"
#include "ViewFixture.h"

#include "BandResponse.h"
#include "ScenePaint.h"
#include "SceneRendererSoft.h"
#include "ViewPacing.h"

using namespace kirne::test;
using reso::ui::UfukView;

namespace
{
class View : public ViewFixture
{
};

// The reference for the view's curve, worked out apart from it: the bands' responses are added in
// dB, which equals multiplying their gains.
double curveSum(const std::array<vesk::SensBand, 5>& bands, double sr, double hz)
{
    double db = 0.0;
    for (const auto& b : bands)
        db += vesk::sensBandDb(b, sr, hz);
    return db;
}
} // namespace

TEST_F(View, ConstructsStoppedWithItsFurnitureAndTheProcessorsParameters)
{
    EXPECT_EQ(view->getTitle(), "Spectrum history, suppression needles, sensitivity curve and focus range");
    EXPECT_EQ(view->getBounds(), juce::Rectangle<int>(12, 48, 700, 500));
    EXPECT_FALSE(view->isOpaque());
    // Both start at the opposite of what is expected, so the call has to change each. Children
    // take no clicks, which lets the mouse through the furniture lying over the whole view.
    bool self = false, children = true;
    view->getInterceptsMouseClicks(self, children);
    EXPECT_TRUE(self);
    EXPECT_FALSE(children);
    ASSERT_EQ(view->getNumChildComponents(), 1);
    EXPECT_EQ(view->getChildComponent(0), &view->furniture);
    EXPECT_TRUE(view->furniture.isVisible());
    EXPECT_EQ(view->furniture.getBounds(), view->getLocalBounds());
    EXPECT_EQ(view->furnitureFace, &view->furniture.face);
    EXPECT_EQ(view->renderer, nullptr);
    EXPECT_EQ(view->clockIntervalMs(), 0);

    // The layout's defaults: depth 0.31 in SOFT, focus 20 Hz … 20 kHz.
    EXPECT_NEAR(view->params.depthDb, 3.08 + 0.2 * (3.56 - 3.08), 1e-5);
    EXPECT_NEAR(view->params.focusLowHz, 20.0, 1e-3);
    EXPECT_NEAR(view->params.focusHighHz, 20000.0, 1e-2);
    EXPECT_EQ(view->model.params.depthDb, view->params.depthDb);
    EXPECT_EQ(view->selectedBand, 3);
    EXPECT_EQ(view->wellModel.typeLabel, "BELL");
    // A value the real bypass amount does not take, so that the first tick sees a change.
    EXPECT_EQ(view->lastLooks.bypass, -1.0);
    for (const auto& b : view->bandParams)
        EXPECT_TRUE(b.type != nullptr && b.freq != nullptr && b.gain != nullptr && b.q != nullptr);
    EXPECT_EQ(view->bandEntries[2].label, "dB");
    EXPECT_EQ(view->edgeEntries[1].parameter, view->focusHighParam);
}

TEST_F(View, DepthFollowsTheModesCurve)
{
    struct Case
    {
        float depth;
        int mode;
        double db;
    };
    // The same depth gives different decibels in each mode: full depth is 8.29 dB in mode 1 and
    // 6.82 dB in mode 0.
    for (const auto& c : { Case { 1.0f, 1, 8.29 }, Case { 0.52f, 0, 4.686 }, Case { 0.0f, 1, 0.0 }, Case { 1.0f, 0, 6.82 },
                           Case { 0.05f, 1, 0.16 } })
    {
        setPlain("depth", c.depth);
        setPlain("mode", (float) c.mode);
        view->syncParams();
        EXPECT_NEAR(view->params.depthDb, c.db, 1e-4) << c.depth << " mode " << c.mode;
        EXPECT_EQ(view->model.params.depthDb, view->params.depthDb);
    }
}

TEST(ViewPacing, FrameRateStepsAndAllowance)
{
    struct Rate
    {
        bool inWell;
        int cap, expected;
    };
    // A cap of 0 or less means no cap. Outside the well that gives 60; inside, the rate stays at
    // 30 or below, so a cap of 40 still gives 30 while 20 holds in both.
    for (const auto& c : { Rate { false, 0, 60 }, Rate { false, -5, 60 }, Rate { false, 20, 20 }, Rate { false, 40, 40 },
                           Rate { true, 0, 30 }, Rate { true, -5, 30 }, Rate { true, 20, 20 }, Rate { true, 40, 30 } })
        EXPECT_EQ(reso::ui::frameRate(c.inWell, c.cap), c.expected) << c.inWell << " cap " << c.cap;

    // A tick may come 4 ms early: at 60 per second the period is 16.67 ms, so 12.67 ms is enough
    // and 0.1 ms less is not. The view's clock fires every 16 ms, which without this allowance
    // would fall just short of the period.
    EXPECT_TRUE(reso::ui::dueForTick(1.0 / 60.0 - 0.004, 60));
    EXPECT_FALSE(reso::ui::dueForTick(1.0 / 60.0 - 0.0041, 60));
    EXPECT_EQ(reso::ui::tickSeconds(0.25), 0.1);

    struct Steps
    {
        double dt, accBefore;
        int steps;
        double accAfter;
    };
    // The accumulator counts in steps of 1/60 s, not in seconds. 0.025 s is 1.5 steps: one runs
    // and 0.5 is kept, and with 0.5 already waiting two run and nothing is left. 0.2 s would be 12
    // steps but is cut to 6, and the rest is dropped instead of being caught up later.
    for (const auto& c : { Steps { 0.1, 0.0, 6, 0.0 }, Steps { 1.0 / 60.0, 0.0, 1, 0.0 }, Steps { 0.025, 0.0, 1, 0.5 },
                           Steps { 0.025, 0.5, 2, 0.0 }, Steps { 0.2, 0.0, 6, 0.0 }, Steps { 0.005, 0.0, 0, 0.3 } })
    {
        double acc = c.accBefore;
        EXPECT_EQ(reso::ui::modelSteps(c.dt, acc), c.steps) << c.dt;
        EXPECT_NEAR(acc, c.accAfter, 1e-6) << c.dt;
    }
}

TEST(ViewPacing, LayerBits)
{
    struct Case
    {
        const char* what;
        bool dirty, first;
        double delta, lastDelta, bypass, lastBypass;
        unsigned bits;
    };
    // Bit n stands for layer n. A dirty view gives 18, layers 1 and 4; a visible delta gives 36,
    // layers 2 and 5; the first tick gives both, 54. Delta counts above 0.003 now or on the last
    // tick, so the layers are built once more after it goes. A bypass move of 0.0002 rebuilds
    // layer 1, one of 0.00005 does not.
    const Case cases[] {
        { "first tick", false, true, 0.0, 0.0, 0.0, -1.0, 54 },
        { "steady", false, false, 0.0, 0.0, 0.0, 0.0, 0 },
        { "dirty", true, false, 0.0, 0.0, 0.0, 0.0, 18 },
        { "delta shows", false, false, 0.0031, 0.0, 0.0, 0.0, 36 },
        { "delta just went", false, false, 0.0, 0.0031, 0.0, 0.0, 36 },
        { "delta at the limit", false, false, 0.003, 0.003, 0.0, 0.0, 0 },
        { "bypass moved", false, false, 0.0, 0.0, 0.5, 0.4998, 2 },
        { "bypass still", false, false, 0.0, 0.0, 0.5, 0.49995, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(reso::ui::layerBits(c.dirty, c.first, c.delta, c.lastDelta, c.bypass, c.lastBypass), c.bits) << c.what;
}

TEST_F(View, TickStepsTheModelAndAsksForTheLayersThatChanged)
{
    startSoftware();
    publish();
    // The 0.25 s are cut to 0.1 s before the model is stepped, hence six steps and a clock of 0.1.
    view->tick(0.25);
    EXPECT_EQ(view->tickCount, 1u);
    EXPECT_NEAR(view->model.clock, 0.1, 1e-9); // six steps of 1/60 s
    EXPECT_TRUE(view->feed.hasData);

    // The bits are seen through the frame's layers: a layer left out keeps its items.
    auto layerOf = [this](int layer) { return view->frame.used[(size_t) layer]; };
    EXPECT_GT(layerOf(1), 0);
    EXPECT_FALSE(view->layersDirty);

    // A rebuilt layer writes its own item count over the -1, so a -1 that survives the tick means
    // the layer was left out.
    view->frame.used[1] = view->frame.used[4] = -1;
    view->tick(1.0 / 60.0);
    EXPECT_EQ(layerOf(1), -1); // steady: nothing optional rebuilt
    EXPECT_EQ(layerOf(4), -1);

    view->layersDirty = true;
    view->tick(1.0 / 60.0);
    EXPECT_NE(layerOf(1), -1);
    EXPECT_NE(layerOf(4), -1);
}

TEST_F(View, RefreshCurveRecomputesOnlyWhenItsInputsChanged)
{
    startSoftware();
    publish();
    view->tick(1.0 / 60.0);
    // Forced once, so that the "nothing" case below starts from a curve that matches its inputs.
    view->refreshCurve(true);
    const auto& bands = view->curveBands;
    for (size_t i : { (size_t) 0, (size_t) 175, (size_t) 350 })
        EXPECT_NEAR(view->model.curve.db[i], curveSum(bands, 48000.0, reso::ufuk::colF()[i]), 1e-9);
    EXPECT_EQ(view->curveSampleRate, 48000.0f);
    // The curve numbers its bands from 1, unlike selectedBand: selection 3 is active band 4.
    EXPECT_EQ(view->model.curve.activeBand, 4);
    EXPECT_EQ(view->model.curve.handleBand[0], 1);

    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool recomputes;
    };
    // The cases run in this order on one view and their changes add up; the checks after the loop
    // rely on the type, gain and selection set here.
    const Case cases[] {
        { "nothing", [] {}, false },
        { "a gain below 0.005", [this] { setPlain("b2_gain", 0.004f); }, false },
        { "a gain", [this] { setPlain("b2_gain", 3.0f); }, true },
        { "a type", [this] { setPlain("b1_type", 2.0f); }, true },
        { "the selection", [this] { view->selectedBand = 0; }, true },
        { "invalidated", [this] { view->curveValid = false; }, true },
    };
    for (const auto& c : cases)
    {
        c.change();
        // Any recompute overwrites this point. The furniture flag is cleared beside it, because a
        // recompute must also mark the furniture for redrawing, and a skipped one must not.
        view->model.curve.db[100] = 1234.0;
        view->furnitureDirty = false;
        view->refreshCurve(false);
        EXPECT_EQ(view->model.curve.db[100] != 1234.0, c.recomputes) << c.what;
        EXPECT_EQ(view->furnitureDirty, c.recomputes) << c.what;
    }
    EXPECT_EQ(view->model.curve.activeBand, 1);
    EXPECT_EQ(view->curveBands[0].type, 2);
    EXPECT_EQ(view->curveBands[1].gainDb, 3.0f);
    // A handle sits on the summed curve at its band's frequency, not at the band's own gain.
    EXPECT_NEAR(view->model.curve.handleDb[1], curveSum(view->curveBands, 48000.0, view->curveBands[1].freqHz), 1e-9);

    view->model.curve.db[100] = 1234.0;
    view->refreshCurve(true);
    EXPECT_NE(view->model.curve.db[100], 1234.0);
}

TEST_F(View, ACurveWithoutAUsableRateTakesTheProcessorsElse48k)
{
    // Nothing is published here, so the processor's rate is asked for. Zero, a negative rate and
    // NaN all have to end at 48000, or the band formulas could fill the curve with values that are
    // not finite.
    for (const auto& [procRate, expected] : { std::pair { 44100.0, 44100.0f }, std::pair { 0.0, 48000.0f },
                                              std::pair { -1.0, 48000.0f }, std::pair { std::nan(""), 48000.0f } })
    {
        proc->sampleRate = procRate;
        view->refreshCurve(true);
        EXPECT_EQ(view->curveSampleRate, expected) << procRate;
        for (double db : view->model.curve.db)
            ASSERT_TRUE(std::isfinite(db)) << procRate;
    }
}

TEST_F(View, ForcedSoftwareIsLoggedAndStopReleasesTheRenderer)
{
    // Has to exist before the start, which is when the renderer's name is logged.
    const LogCapture log;
    startSoftware();
    ASSERT_NE(view->renderer, nullptr);
    EXPECT_TRUE(view->renderer->paintsInWell());
    EXPECT_TRUE(log.all().contains("[Scene] renderer: software (juce::Graphics)")) << log.all().joinIntoString("\n");
    EXPECT_EQ(view->clockIntervalMs(), 16);

    view->stop();
    EXPECT_EQ(view->renderer, nullptr);
    EXPECT_EQ(view->clockIntervalMs(), 0);
    // Without a renderer the tick returns before it counts, so tickCount stays 0.
    view->tick(0.1); // stopped: nothing to do
    EXPECT_EQ(view->tickCount, 0u);

    startSoftware();
    view.reset(); // the destructor releases it too
}

TEST_F(View, WarmedUpTicksAllocateNothing)
{
    startSoftware();
    publish();
    // Eight seconds: the history ring is full, the needles have landed, the readout holds still.
    ticks(600);
    // Counting starts after the warm-up, so storage that grows during the first ticks is not held
    // against the steady state.
    const AllocationScope counting;
    ticks(30);
    EXPECT_EQ(counting.count(), 0);
}

TEST_F(View, PaintsTheWholeWellTheOverlayOrGroundAndOverlay)
{
    publish(-20.0f, 2000.0, 9.0f);
    // No renderer: ground and overlay from the frame.
    view->frame = {};
    const auto bare = snapshot();
    EXPECT_EQ(bare.getPixelAt(20, 10).getAlpha(), 255); // the ground covers the well

    // OpenGL: the overlay only; the well stays clear for the context's mesh.
    view->renderer = std::make_unique<reso::scene::SceneRendererGL>();
    // This renderer is never attached and so never gets ready. A fresh creation time keeps the
    // tick from giving it up and switching to software.
    view->glCreatedMs = juce::Time::getMillisecondCounterHiRes();
    view->tick(1.0 / 60.0);
    view->rebuildFurniture();
    const auto gl = snapshot();
    int clear = 0;
    for (int y = 150; y < 350; y += 10)
        for (int x = 100; x < 600; x += 10)
            clear += gl.getPixelAt(x, y).getAlpha() == 0 ? 1 : 0;
    // The grid has 20 rows of 50 points, 1000 in all. More than 800 must be fully clear; the
    // others may be covered by the overlay's lines and text.
    EXPECT_GT(clear, 800);
    view->renderer.reset();

    // Software: the whole well in the view's paint.
    view->renderer = std::make_unique<reso::scene::SceneRendererSoft>(view.get());
    ticks(20);
    const auto soft = snapshot();
    for (int y = 150; y < 350; y += 10)
        for (int x = 100; x < 600; x += 10)
            ASSERT_EQ(soft.getPixelAt(x, y).getAlpha(), 255) << x << "," << y;
}

// The OpenGL context knows its pixel scale only once it draws, and learns a new
// one on another screen: the view sends the well again, before the tick's frame,
// so that the mesh is built for the scale in use.
TEST_F(View, TheWellIsSentAgainWhenTheRendererTurnsReadyOrChangesItsScale)
{
    view->start(host, true);
    auto recording = std::make_unique<RecordingRenderer>();
    // The view owns the renderer from here on. The reference stays valid as long as the view does
    // not replace it, which the creation time set below prevents.
    auto& r = *recording;
    view->renderer = std::move(recording);
    // Sends the well once before the steps. Each step clears the events first, so "pending"
    // expects a frame alone, while the rectangle still counts among the wells checked at the end.
    view->updateWellBounds();
    view->glCreatedMs = juce::Time::getMillisecondCounterHiRes(); // not yet given up

    struct Step
    {
        const char* what;
        bool ready;
        float scale;
        std::vector<std::string> events;
    };
    // Each step is judged against the one before it. A change of readiness in either direction or
    // a change of scale sends the well, and always ahead of the frame; the same state twice sends
    // the frame alone.
    const Step steps[] {
        { "pending", false, 1.0f, { "frame" } },
        { "turns ready", true, 1.0f, { "well", "frame" } },
        { "steady", true, 1.0f, { "frame" } },
        { "first draw on a 2x screen", true, 2.0f, { "well", "frame" } },
        { "steady at 2x", true, 2.0f, { "frame" } },
        { "moved to another screen", true, 1.5f, { "well", "frame" } },
        { "context closing", false, 1.5f, { "well", "frame" } },
    };
    for (const auto& step : steps)
    {
        r.isReady = step.ready;
        r.scale = step.scale;
        r.events.clear();
        view->tick(1.0 / 60.0);
        EXPECT_EQ(r.events, step.events) << step.what;
    }
    // The well is given in the host's coordinates and unscaled: its rectangle stays the same at
    // scales 1, 2 and 1.5.
    for (const auto& well : r.wells)
        EXPECT_EQ(well, juce::Rectangle<float>(12.0f, 48.0f, 700.0f, 500.0f));
}
