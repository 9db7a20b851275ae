#include "PeerViewable.h"
#include "PluginProcessor.h"
#include "SceneRendererGL.h"
#include "SceneRendererSoft.h"
#include "TempHome.h"
#include "UfukView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
// A processor in a temporary HOME whose two taps hold a busy 2049-bin frame,
// and a view on it in an editor-sized host, started without a window.
struct Rig
{
    Rig()
    {
        host.setBounds(0, 0, 1000, 560);
        host.addAndMakeVisible(*view);
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& tap = proc->taps[proc->tapEngine.load()][ch];
            tap.bins.store(2049);
            tap.sampleRate.store(48000.0f);
            for (int k = 0; k < 2049; ++k)
            {
                tap.spectrumDb[k].store(-30.0f - 0.01f * (float) k + 6.0f * std::sin(0.05f * (float) k));
                tap.appliedGainDb[k].store(k % 97 < 3 ? -8.0f : -0.2f * (float) (k % 7));
            }
            tap.seq.store(2);
        }
    }

    // Runs long enough for the history ring and the needles to fill.
    void warm()
    {
        for (int i = 0; i < 600; ++i)
        {
            // The OpenGL renderer has no context here: keep its deadline ahead.
            view->glCreatedMs = juce::Time::getMillisecondCounterHiRes();
            view->tick(1.0 / 60.0);
        }
    }

    kirne::test::TempHome home;
    std::unique_ptr<reso::ViziVidudodiv> proc = std::make_unique<reso::ViziVidudodiv>();
    juce::Component host;
    std::unique_ptr<reso::ui::UfukView> view = std::make_unique<reso::ui::UfukView>(*proc);
};

void useGL(Rig& rig)
{
    rig.view->renderer = std::make_unique<reso::scene::SceneRendererGL>();
}

// What every tick reads: both taps into the columns, then the tracker.
void BM_FeedAndTracker(benchmark::State& state)
{
    Rig rig;
    auto& feed = rig.view->feed;
    std::array<reso::ufuk::ResIn, reso::ufuk::SLOTS> res {};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(feed.update());
        benchmark::DoNotOptimize(feed.tracker.update(feed.cut.data(), feed.pre.data(), res.data()));
    }
}

// One tick of one model step; 0 software, 1 OpenGL (setFrame only, no context).
void BM_Tick(benchmark::State& state)
{
    Rig rig;
    rig.view->start(rig.host, true);
    if (state.range(0) == 1)
        useGL(rig);
    rig.warm();
    for (auto _ : state)
    {
        rig.view->glCreatedMs = juce::Time::getMillisecondCounterHiRes();
        rig.view->tick(1.0 / 60.0);
    }
}

// The view's own paint at scale 1 or 2 with band 4 dragged: the whole well in
// software (range 0 = 0), the overlay and the marker with OpenGL (1).
void BM_Paint(benchmark::State& state)
{
    Rig rig;
    rig.view->start(rig.host, true);
    if (state.range(0) == 1)
        useGL(rig);
    rig.warm();
    rig.view->dragBand = 3;
    const auto scale = (float) state.range(1);
    juce::Image image(juce::Image::ARGB, (int) (700 * scale), (int) (500 * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    for (auto _ : state)
        rig.view->paint(g);
    rig.view->dragBand = -1;
}

// What a drag adds to every tick: the furniture rebuilt and its layer repainted
// through an invalid cache.
void BM_FurnitureRebuildAndRepaint(benchmark::State& state)
{
    Rig rig;
    rig.view->start(rig.host, true);
    rig.warm();
    const auto scale = (float) state.range(0);
    juce::Image image(juce::Image::ARGB, (int) (700 * scale), (int) (500 * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    auto* cache = rig.view->furniture.getCachedComponentImage();
    for (auto _ : state)
    {
        rig.view->rebuildFurniture();
        cache->invalidateAll();
        cache->paint(g);
    }
}

// The questions the view's clock asks the X server about its window, one round
// trip each: whether it is minimised (every callback) and whether the server
// shows it (every idle callback, and while drawing at most four times a second).
// Needs a display (xvfb-run).
void BM_WindowQuestion(benchmark::State& state)
{
    juce::Component window;
    window.setSize(100, 100);
    window.addToDesktop(0);
    window.setVisible(true);
    auto* peer = window.getPeer();
    if (peer == nullptr)
    {
        state.SkipWithError("no display");
        return;
    }
    const bool viewable = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(viewable ? reso::ui::peerViewable(*peer) : peer->isMinimised());
}
} // namespace

BENCHMARK(BM_WindowQuestion)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedAndTracker)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paint)->Args({ 0, 1 })->Args({ 0, 2 })->Args({ 1, 1 })->Args({ 1, 2 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FurnitureRebuildAndRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The framework installs its X error handlers only for an application; a
    // window on a bare X server would otherwise end the process on BadAtom.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
