#include "GLWindow.h"
#include "OpenGLProbe.h"
#include "SceneFrames.h"
#include "ScenePaint.h"
#include "SceneRendererGL.h"
#include "SceneRendererSoft.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace reso::scene;

const reso::ufuk::Frame& busy()
{
    static const auto frame = kirne::test::busyFrame();
    return frame;
}

// The whole well in software at 700 x 500 (scale 1) or 1400 x 1000 (scale 2).
void BM_SoftRenderToImage(benchmark::State& state)
{
    SceneRendererSoft soft;
    juce::Image image;
    for (auto _ : state)
        benchmark::DoNotOptimize(soft.renderToImage(busy(), (float) state.range(0), image));
}

// The software renderer's paint as the view runs it, into the same window
// image every time. renderToImage above makes a new image per call, and its
// large blocks come fresh from the system each time at scale 1.
void BM_PaintSoftScene(benchmark::State& state)
{
    const auto scale = (float) state.range(0);
    juce::Image image(juce::Image::ARGB, (int) (700 * scale), (int) (500 * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::translation(-12.0f, -48.0f).scaled(scale));
    for (auto _ : state)
        paintSoftScene(g, busy(), true);
}

// What the view paints over the OpenGL picture on every tick.
void BM_PaintOverlay(benchmark::State& state)
{
    const auto scale = (float) state.range(0);
    juce::Image image(juce::Image::ARGB, (int) (700 * scale), (int) (500 * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::translation(-12.0f, -48.0f).scaled(scale));
    for (auto _ : state)
        paintOverlay(g, busy());
}

// The message thread's share of an OpenGL frame: tessellation and the swap.
void BM_GLSetFrame(benchmark::State& state)
{
    SceneRendererGL gl;
    gl.setWellBounds({ 12, 48, 700.0f * (float) state.range(0), 500.0f * (float) state.range(0) });
    for (auto _ : state)
        gl.setFrame(busy());
}

// A round trip through the render thread; llvmpipe under Xvfb draws on the CPU,
// so this is a pessimistic bound.
void BM_GLRenderToImage(benchmark::State& state)
{
    kirne::test::GLWindow host;
    if (! host.waitSettled() || ! host.renderer->ready())
    {
        state.SkipWithError(("no OpenGL context: " + host.renderer->describe()).toRawUTF8());
        return;
    }
    juce::Image image;
    for (auto _ : state)
        if (! host.renderer->renderToImage(busy(), (float) state.range(0), image))
        {
            state.SkipWithError("renderToImage failed");
            break;
        }
}
// The question asked before each OpenGL context is attached, on the display
// the framework draws through: round trips to the X server, asked again on
// every attach rather than kept per display connection.
void BM_OpenGLProbe(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(openGLMissingReason());
}
} // namespace

BENCHMARK(BM_OpenGLProbe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftRenderToImage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintSoftScene)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintOverlay)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLSetFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GLRenderToImage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
