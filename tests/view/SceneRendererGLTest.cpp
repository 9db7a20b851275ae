/*
 * Checks the OpenGL renderer without a window, so no context ever exists and only the work on the
 * calling thread is seen. setFrame tessellates the frame at the well's pixel scale and leaves the
 * mesh pending for the render thread; the tests read that mesh through SceneRendererGLProbe and
 * compare it with one they tessellate themselves.
 */
#include "AllocationCounter.h"
#include "GLHost.h"
#include "SceneFrames.h"
#include "SceneTessellation.h"

#include <gtest/gtest.h>

using namespace reso::scene;
using namespace kirne::test;
using reso::ufuk::Frame;

namespace
{
Frame frameWithLine(float y)
{
    Frame f;
    addItem(f, 3, lineItem({ { 20, y }, { 300, y }, { 500, y + 40 } }, 0xEDE9E1, 1.25f, false));
    return f;
}

// Exact float comparison is right here, since both meshes come from the same function with the
// same input. Colours are not compared.
bool sameMesh(const Mesh& a, const Mesh& b)
{
    if (a.vertices.size() != b.vertices.size() || a.indices != b.indices)
        return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (a.vertices[i].x != b.vertices[i].x || a.vertices[i].y != b.vertices[i].y
            || a.vertices[i].cov[0] != b.vertices[i].cov[0])
            return false;
    return true;
}
} // namespace

// No window: the context is never created.
TEST(SceneRendererGL, PendingUntilAContextExists)
{
    juce::Component host;
    host.setBounds(0, 0, 1000, 560);
    SceneRendererGL gl;
    EXPECT_STREQ(gl.name(), "opengl");
    EXPECT_FALSE(gl.paintsInWell());
    EXPECT_EQ(gl.describe(), "opengl (context pending)");

    // attach succeeds although nothing can be drawn yet; waiting for a context is neither ready
    // nor failed.
    EXPECT_TRUE(gl.attach(host, &host));
    EXPECT_EQ(gl.describe(), "opengl (context pending)");
    EXPECT_FALSE(gl.ready());
    EXPECT_FALSE(gl.failed());
    gl.requestFrame(); // nothing to trigger before the context is ready

    juce::Image image;
    EXPECT_FALSE(gl.renderToImage(frameWithLine(100), 1.0f, image));
    EXPECT_TRUE(image.isNull());

    gl.detach();
    // A second detach must do no harm.
    gl.detach();
    EXPECT_FALSE(gl.ready());
}

TEST(SceneRendererGL, SetFrameHandsTheNewestMeshOverWithoutAllocatingWhenSteady)
{
    SceneRendererGL gl;
    const auto first = frameWithLine(100), second = frameWithLine(200);

    // Two frames before any render: the second replaces the first, and both calls let the buffers
    // grow before allocations are counted.
    gl.setFrame(first);
    gl.setFrame(second);
    Mesh expected;
    tessellateScene(second, expected, 1.0f, true);
    EXPECT_TRUE(sameMesh(SceneRendererGLProbe::pending(gl), expected));

    {
        const AllocationScope counting;
        gl.setFrame(second);
        EXPECT_EQ(counting.count(), 0);
    }
    EXPECT_TRUE(sameMesh(SceneRendererGLProbe::pending(gl), expected));
}

TEST(SceneRendererGL, MeshFollowsTheWellsPixelScale)
{
    // Before the first render the rendering scale is taken as 1; a well of
    // 1400 logical pixels then means 2 pixels a canvas unit.
    const struct
    {
        juce::Rectangle<float> well;
        float px;
    } cases[] = {
        { { 0, 0, 700, 500 }, 1.0f }, { { 5, 5, 1400, 1000 }, 2.0f }, { {}, 1.0f }, { { 0, 0, 1400, 0 }, 1.0f },
    };
    const auto f = frameWithLine(100);
    // The scale is the well's width over the canvas width, 1400 / 700 = 2. An empty well, even one
    // 1400 wide with no height, falls back to 1.
    for (const auto& c : cases)
    {
        SceneRendererGL gl;
        gl.setWellBounds(c.well);
        gl.setFrame(f);
        Mesh expected;
        tessellateScene(f, expected, c.px, true);
        EXPECT_TRUE(sameMesh(SceneRendererGLProbe::pending(gl), expected)) << c.well.toString();
    }
}
