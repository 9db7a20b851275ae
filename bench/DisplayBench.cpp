#include "SceneTessellation.h"
#include "Ufuk.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace
{
using namespace reso::ufuk;

constexpr unsigned allLayers = 2 | 4 | 16 | 32;

// A display fed with a peak that moves across a flat floor, cut by up to 6 dB
// and followed by a needle, run until all 25 history rows are filled.
class Display
{
public:
    Display()
    {
        for (int i = 0; i < 1200; ++i)
            tick(true);
    }

    void step()
    {
        const int c = 80 + 2 * (count++ % 96);
        for (int i = 0; i < COLUMNS; ++i)
        {
            const int dist = std::abs(i - c);
            const auto s = (size_t) i;
            pre[s] = dist <= 4 ? -20.0 - 3.0 * dist * dist : -60.0 + 0.05 * i;
            cut[s] = dist <= 3 ? 6.0 - 1.5 * dist : 0.0;
            post[s] = pre[s] - cut[s];
        }
        const ResIn r[2] = { { colF()[(size_t) c], 6.0, pre[(size_t) c] }, { 3000.0, 2.0, -40.0 } };
        model->beginStep(1000.0 / 60.0);
        model->setResonances(r, 2, false);
        model->endStep({ pre.data(), post.data(), cut.data() });
        // Hold the delta look half-way so that every layer carries items.
        model->deltaLook = 0.5;
    }

    void tick(bool withMesh)
    {
        step();
        model->frame(frame, allLayers, 0.0);
        if (withMesh)
            reso::scene::tessellateScene(frame, mesh, 2.0f, true);
    }

    std::unique_ptr<Ufuk> model = std::make_unique<Ufuk>(Params {});
    Frame frame;
    reso::scene::Mesh mesh;
    std::array<double, COLUMNS> pre {}, post {}, cut {};
    int count = 0;
};

// One display tick's model work: a step, the frame and the mesh.
void BM_DisplayTick(benchmark::State& state)
{
    Display d;
    for (auto _ : state)
    {
        d.tick(true);
        benchmark::DoNotOptimize(d.mesh.vertices.data());
    }
    state.counters["rows"] = d.model->rowCount;
    state.counters["vertices"] = (double) d.mesh.vertices.size();
}

void BM_FrameBuild(benchmark::State& state)
{
    Display d;
    for (auto _ : state)
    {
        d.model->frame(d.frame, allLayers, 0.0);
        benchmark::DoNotOptimize(d.frame.used.data());
    }
}

void BM_Tessellate(benchmark::State& state)
{
    Display d;
    for (auto _ : state)
    {
        reso::scene::tessellateScene(d.frame, d.mesh, 2.0f, true);
        benchmark::DoNotOptimize(d.mesh.vertices.data());
    }
}
} // namespace

BENCHMARK(BM_DisplayTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tessellate)->Unit(benchmark::kMicrosecond);
