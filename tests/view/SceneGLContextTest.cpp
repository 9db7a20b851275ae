/*
 * Runs the OpenGL scene renderer in a real window and checks its set-up, off-screen images,
 * failures and recovery. A GLWindow supplies host and renderer, and the tests run the message loop
 * until the context is ready or the renderer has settled. The render thread does the drawing, so a
 * picture depends on that thread answering in time. Tests that read the log create the LogCapture
 * before the window, because the set-up line is written while the window starts.
 */
#include "GLHost.h"
#include "SceneFrames.h"
#include "ShaderSeam.h"

#include <gtest/gtest.h>

using namespace reso::scene;
using namespace kirne::test;
using reso::ufuk::Frame;

TEST(SceneGLContext, DescribesTheContextLikeItsSetUpLine)
{
    const LogCapture log;
    GLWindow gl;
    ASSERT_TRUE(waitReady(gl));

    const auto description = gl.renderer->describe();
    EXPECT_TRUE(description.startsWith("opengl ")) << description;
    EXPECT_TRUE(description.contains(" / ")) << description;
    EXPECT_TRUE(log.all().contains("[Scene] " + description)) << log.all().joinIntoString("\n");
    EXPECT_FALSE(gl.renderer->failed());
    EXPECT_EQ(SceneRendererGLProbe::context(*gl.renderer).getSwapInterval(), 0);

    gl.renderer->detach();
    EXPECT_FALSE(gl.renderer->ready());
    // The text returns to the pending form, not to a failure: a detached renderer is one without a
    // context.
    EXPECT_EQ(gl.renderer->describe(), "opengl (context pending)");
}

TEST(SceneGLContext, ImageRowsRunFromTheTop)
{
    GLWindow gl;
    ASSERT_TRUE(waitReady(gl));
    Frame f;
    addItem(f, 0, rectItem(100, 60, 200, 20, 0xFF0000, reso::ufuk::NO_COLOUR));

    juce::Image image;
    ASSERT_TRUE(gl.renderer->renderToImage(f, 1.0f, image));
    ASSERT_EQ(image.getWidth(), 700);
    ASSERT_EQ(image.getHeight(), 500);
    // At scale 1 image pixel (x, y) is canvas point (x + 12, y + 48), so the rectangle fills
    // columns 88 to 287 and rows 12 to 31. OpenGL counts rows from the bottom; in an unflipped
    // image the bar would lie in rows 468 to 487 and colour row 480.
    EXPECT_EQ(image.getPixelAt(150, 20).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(image.getPixelAt(150, 480).getARGB(), 0xFF121315u);
    EXPECT_EQ(image.getPixelAt(0, 0).getARGB(), 0xFF0B0C0Eu);
    EXPECT_EQ(image.getPixelAt(350, 250).getARGB(), 0xFF121315u);

    // NaN needs its own case: ordered comparisons with it are false, so a plain test for scale <=
    // 0 would let it through.
    for (float scale : { 0.0f, -1.0f, std::nanf("") })
        EXPECT_FALSE(gl.renderer->renderToImage(f, scale, image)) << scale;
}

TEST(SceneGLContext, AStalledRenderThreadTimesOutWithoutWritingTheImage)
{
    GLWindow gl;
    ASSERT_TRUE(waitReady(gl));
    Frame f;
    addItem(f, 0, rectItem(100, 60, 200, 20, 0xFF0000, reso::ufuk::NO_COLOUR));

    // The queued job holds its own reference, so the event outlives this function if the render
    // thread is still waiting on it.
    auto release = std::make_shared<juce::WaitableEvent>();
    // With false as the last argument the job is queued without blocking this thread. The render
    // thread then sits in wait and cannot serve the render request below.
    SceneRendererGLProbe::context(*gl.renderer).executeOnGLThread([release](juce::OpenGLContext&) { release->wait(20000); },
                                                                false);
    juce::Image stale;
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_FALSE(gl.renderer->renderToImage(f, 1.0f, stale));
    const auto waited = juce::Time::getMillisecondCounter() - start;
    release->signal();
    // The lower bound shows that the call really waited, the upper one that its own timeout ended
    // it and not the 20 seconds of the job.
    EXPECT_GE(waited, 1900u);
    EXPECT_LT(waited, 5000u);

    juce::Image fresh;
    EXPECT_TRUE(runLoopUntil([&] { return gl.renderer->renderToImage(f, 1.0f, fresh); }));
    EXPECT_EQ(fresh.getPixelAt(150, 20).getARGB(), 0xFFFF0000u);
    // Checked last on purpose: the render thread has worked again by now, and the abandoned
    // request must not have filled this image late.
    EXPECT_TRUE(stale.isNull());
}

TEST(SceneGLContext, ShaderThatDoesNotCompileFailsForGood)
{
    const LogCapture log;
    fragmentShaderOverride = "#version 150\nthis is not glsl;\n";
    GLWindow gl;
    const bool settled = gl.waitSettled();
    // Put back before ASSERT_TRUE, which leaves the test on failure and would pass the broken
    // shader on to later tests.
    fragmentShaderOverride = nullptr;
    ASSERT_TRUE(settled);

    EXPECT_TRUE(gl.renderer->failed());
    EXPECT_FALSE(gl.renderer->ready());
    const auto description = gl.renderer->describe();
    EXPECT_TRUE(description.startsWith("opengl FAILED: shader: ")) << description;
    const auto reason = description.fromFirstOccurrenceOf("opengl FAILED: ", false, false);
    EXPECT_TRUE(log.all().contains("[Scene] opengl renderer failed: " + reason)) << log.all().joinIntoString("\n");

    juce::Image image;
    EXPECT_FALSE(gl.renderer->renderToImage(Frame {}, 1.0f, image));
    gl.renderer->requestFrame();
    // A fixed time: it shows that the renderer does not come back.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    EXPECT_TRUE(gl.renderer->failed());
}

TEST(SceneGLContext, ProgramThatDoesNotLinkFailsForGood)
{
    const LogCapture log;
    // Compiles, but a program without an entry point does not link.
    fragmentShaderOverride = "#version 150\nout vec4 c;\nvoid notMain() { c = vec4(1.0); }\n";
    GLWindow gl;
    const bool settled = gl.waitSettled();
    fragmentShaderOverride = nullptr;
    ASSERT_TRUE(settled);

    EXPECT_TRUE(gl.renderer->failed());
    const auto description = gl.renderer->describe();
    EXPECT_TRUE(description.startsWith("opengl FAILED: link: ")) << description;
    EXPECT_TRUE(log.all().contains("[Scene] opengl renderer failed: "
                                   + description.fromFirstOccurrenceOf("opengl FAILED: ", false, false)));
}

TEST(SceneGLContext, ContextComesBackAfterEveryHideAndShow)
{
    const LogCapture log;
    GLWindow gl;
    ASSERT_TRUE(waitReady(gl));
    const auto f = busyFrame();

    // Every tick does what the view does while the framework re-creates the context.
    const auto tick = [&gl, &f] {
        gl.renderer->setWellBounds({ 12, 48, 700, 500 });
        gl.renderer->setFrame(f);
        gl.renderer->requestFrame();
        return gl.renderer->describe().isNotEmpty();
    };
    for (int round = 0; round < 4; ++round)
    {
        gl.host.setVisible(false);
        // tick returns true while describe has text, so the negated condition does not end the
        // loop early and the view's calls go on while the host is hidden.
        runLoopUntil([&tick] { return ! tick(); }, 150);
        gl.host.setVisible(true);
        ASSERT_TRUE(runLoopUntil([&] { return tick() && gl.renderer->ready(); })) << "round " << round;
        EXPECT_TRUE(gl.renderer->describe().startsWith("opengl ")) << gl.renderer->describe();
        runLoopUntil([&tick] { return ! tick(); }, 100);
    }
    juce::Image image;
    EXPECT_TRUE(gl.renderer->renderToImage(f, 1.0f, image));
    EXPECT_FALSE(gl.renderer->failed());

    int setUps = 0;
    for (const auto& line : log.all())
        setUps += line == "[Scene] " + gl.renderer->describe() ? 1 : 0;
    // One set-up for the first show and one for each of the four rounds. Lines are compared with
    // the current description, so each context has to describe itself in the same words.
    EXPECT_EQ(setUps, 5) << "one set-up per show";
}
