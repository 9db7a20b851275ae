#include "AllocationCounter.h"
#include "DisplayScript.h"
#include "SceneTessellation.h"

#include <gtest/gtest.h>

#include <memory>

using namespace reso::ufuk;

namespace
{
// One display tick: a model step, the frame with every optional layer, the mesh.
// The delta look comes and goes every 192 steps so that all layers fill and empty.
void tick(Ufuk& model, kirne::test::DisplayScript& script, Frame& frame, reso::scene::Mesh& mesh, int step)
{
    model.params.delta = (step / 192) % 2 == 1;
    script.step(model, step);
    model.frame(frame, 2 | 4 | 16 | 32, 0.0);
    reso::scene::tessellateScene(frame, mesh, 2.0f, true);
}
} // namespace

TEST(DisplayAllocation, SteadyTicksAllocateNothing)
{
    auto model = std::make_unique<Ufuk>(Params {});
    kirne::test::DisplayScript script;
    Frame frame;
    reso::scene::Mesh mesh;
    int step = 0;
    for (; step < 1200; ++step)
        tick(*model, script, frame, mesh, step);
    ASSERT_EQ(model->rowCount, HISTORY_ROWS);

    kirne::test::AllocationScope scope;
    for (int end = step + 600; step < end; ++step)
        tick(*model, script, frame, mesh, step);
    EXPECT_EQ(scope.count(), 0);
    EXPECT_GT(mesh.vertices.size(), 1000u);
}
