#include "ForeignWindow.h"
#include "GLHost.h"
#include "ShaderSeam.h"
#include "ViewFixture.h"

#include "Motion.h"

#include <cstring>

using namespace kirne::test;

namespace
{
int countLines(const juce::StringArray& lines, const juce::String& start)
{
    int n = 0;
    for (const auto& l : lines)
        n += l.startsWith(start) ? 1 : 0;
    return n;
}

// The view's host as a window on the (virtual) screen.
class Window : public ViewFixture
{
protected:
    Window()
    {
        host.setOpaque(true);
        host.addToDesktop(0);
        host.setVisible(true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50); // the window's first events
    }

    ~Window() override
    {
        view.reset();
        host.removeFromDesktop();
    }

    // Two clock callbacks far enough apart for a tick.
    void clockTwice()
    {
        view->onClock();
        juce::Thread::sleep(40);
        view->onClock();
    }
};

const juce::String fallback = "[Scene] falling back to the software renderer: ";
} // namespace

TEST_F(Window, AFailedOpenGLRendererFallsBackOnTheNextTickAndPaintsTheWell)
{
    const LogCapture log;
    fragmentShaderOverride = "#version 150\nthis is not glsl;\n";
    view->start(host, false);
    ASSERT_STREQ(view->renderer->name(), "opengl");
    // The view's own clock runs meanwhile and may already fall back while the
    // loop is pumped. The override stays until then: a context the framework
    // re-creates (the window being mapped) compiles the shader again.
    const bool settled = runLoopUntil([this] {
        return view->renderer->failed() || std::strcmp(view->renderer->name(), "software") == 0;
    });
    publish();
    view->tick(1.0 / 60.0);
    view->tick(1.0 / 60.0);
    fragmentShaderOverride = nullptr;
    ASSERT_TRUE(settled);
    EXPECT_STREQ(view->renderer->name(), "software");
    const auto lines = log.all();
    EXPECT_EQ(countLines(lines, fallback + "opengl FAILED: shader: "), 1) << lines.joinIntoString("\n");
    EXPECT_EQ(countLines(lines, fallback), 1);
    EXPECT_TRUE(lines.contains("[Scene] renderer: software (juce::Graphics)"));

    const auto image = snapshot();
    for (int y = 40; y < 480; y += 40)
        for (int x = 20; x < 680; x += 40)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 255) << x << "," << y;
    view->stop();
}

TEST_F(Window, ReShowingAfterALongHideDoesNotFallBack)
{
    view->start(host, false);
    ASSERT_STREQ(view->renderer->name(), "opengl");
    runLoopUntil([this] { return view->renderer->ready() || view->renderer->failed(); });
    ASSERT_TRUE(view->renderer->ready()) << view->renderer->describe();

    host.setVisible(false);
    view->onClock();
    EXPECT_TRUE(view->idle);
    EXPECT_EQ(view->clockIntervalMs(), 250);
    // Hidden for longer than the deadline, as the clock sees it.
    view->glCreatedMs -= 10000.0;

    const LogCapture log;
    host.setVisible(true);
    view->onClock();
    EXPECT_FALSE(view->idle);
    EXPECT_EQ(view->clockIntervalMs(), 16);
    for (int i = 0; i < 5; ++i)
        view->tick(1.0 / 60.0);
    EXPECT_STREQ(view->renderer->name(), "opengl");
    EXPECT_EQ(countLines(log.all(), fallback), 0) << log.all().joinIntoString("\n");
    // The render thread logs too: it goes before the capture does.
    view->stop();
}

TEST_F(Window, IdleWhileHiddenAndStillWhileMarked)
{
    view->start(host, true);
    clockTwice();
    const auto shownTicks = view->tickCount;
    EXPECT_GE(shownTicks, 1u);

    host.setVisible(false);
    clockTwice();
    EXPECT_TRUE(view->idle);
    EXPECT_EQ(view->clockIntervalMs(), 250);
    EXPECT_EQ(view->tickCount, shownTicks);
    EXPECT_EQ(view->lastClock, 0.0);

    host.setVisible(true);
    clockTwice();
    EXPECT_FALSE(view->idle);
    EXPECT_EQ(view->clockIntervalMs(), 16);
    EXPECT_EQ(view->tickCount, shownTicks + 1);

    dravik::ui::motion::setStill(host, true);
    clockTwice();
    EXPECT_EQ(view->tickCount, shownTicks + 1);
    EXPECT_EQ(view->lastClock, 0.0);
    dravik::ui::motion::setStill(host, false);
    view->onClock(); // the first callback after the mark only sets the clock
    EXPECT_EQ(view->tickCount, shownTicks + 1);
    juce::Thread::sleep(40);
    view->onClock();
    EXPECT_EQ(view->tickCount, shownTicks + 2);
}

// A host may hide its own window, which holds the plug-in's, instead of closing
// it: the framework still calls the view showing, but the display server says
// its window cannot be seen, and the view idles as it does when hidden.
TEST_F(ViewFixture, IdlesWhileTheHostHidesTheWindowHoldingIt)
{
    ForeignWindow hostWindow(1000, 560);
    ASSERT_NE(hostWindow.handle(), nullptr);
    host.addToDesktop(0, hostWindow.handle());
    struct OffDesktop
    {
        juce::Component& c;
        ~OffDesktop() { c.removeFromDesktop(); }
    } offDesktop { host };
    host.setVisible(true);
    view->start(host, true);
    ASSERT_TRUE(runLoopUntil([this] { return view->tickCount >= 3; }));

    hostWindow.setMapped(false);
    ASSERT_TRUE(host.isShowing());
    ASSERT_TRUE(runLoopUntil([this] { return view->idle; }));
    EXPECT_EQ(view->clockIntervalMs(), 250);
    const auto hiddenTicks = view->tickCount;
    for (int i = 0; i < 3; ++i)
    {
        view->onClock();
        juce::Thread::sleep(40);
    }
    EXPECT_EQ(view->tickCount, hiddenTicks);

    // Drawing comes back on the first idle callback after the window shows.
    hostWindow.setMapped(true);
    view->onClock();
    EXPECT_FALSE(view->idle);
    EXPECT_EQ(view->clockIntervalMs(), 16);
    EXPECT_TRUE(runLoopUntil([this, hiddenTicks] { return view->tickCount > hiddenTicks; }));
    view->stop();
}

// Off screen the context never comes: 3000 ms after attaching it is given up.
TEST_F(ViewFixture, NeverReadyFallsBackAfterThreeSecondsOnce)
{
    const LogCapture log;
    view->start(host, false);
    ASSERT_STREQ(view->renderer->name(), "opengl");
    ASSERT_FALSE(view->renderer->ready());

    const double now = juce::Time::getMillisecondCounterHiRes();
    view->glCreatedMs = now - 2999.0;
    view->tick(1.0 / 60.0);
    EXPECT_STREQ(view->renderer->name(), "opengl");

    view->glCreatedMs = juce::Time::getMillisecondCounterHiRes() - 3001.0;
    view->tick(1.0 / 60.0);
    view->tick(1.0 / 60.0);
    EXPECT_STREQ(view->renderer->name(), "software");
    EXPECT_EQ(countLines(log.all(), fallback + "opengl (context pending)"), 1) << log.all().joinIntoString("\n");
    EXPECT_EQ(countLines(log.all(), fallback), 1);
}

// A host's UI scale reaches the editor as a transform on it inside the host's
// window, which the context's own rendering scale leaves out; the scale the
// renderer takes, and the mesh is built for, is the one its viewport spans.
TEST_F(ViewFixture, UnderAHostsScaleTheMeshFollowsTheViewport)
{
    juce::Component window;
    window.setOpaque(true);
    window.setBounds(0, 0, 2000, 1120);
    window.addAndMakeVisible(host);
    host.setTransform(juce::AffineTransform::scale(2.0f));
    window.addToDesktop(0);
    window.setVisible(true);

    view->start(host, false);
    ASSERT_STREQ(view->renderer->name(), "opengl");
    auto& gl = static_cast<reso::scene::SceneRendererGL&>(*view->renderer);
    for (const float scale : { 2.0f, 1.5f, 1.0f })
    {
        host.setTransform(juce::AffineTransform::scale(scale));
        window.setSize((int) (1000 * scale), (int) (560 * scale));
        const bool drawn = runLoopUntil([&] {
            view->tick(1.0 / 60.0);
            return gl.failed() || (gl.ready() && gl.renderingScale() == scale);
        });
        ASSERT_TRUE(drawn && gl.ready()) << gl.describe() << ", scale " << gl.renderingScale() << " for " << scale;
        view->tick(1.0 / 60.0);
        EXPECT_EQ(reso::scene::SceneRendererGLProbe::wellScale(gl), scale);
    }
    view->stop();
    window.removeFromDesktop();
}

// On a screen of scale 2 the context reports its scale only after it first
// draws; the view's next tick gives the well again with that scale.
TEST_F(ViewFixture, OnAScaledScreenTheMeshFollowsTheContextsScale)
{
    auto& desktop = juce::Desktop::getInstance();
    desktop.setGlobalScaleFactor(2.0f);
    struct Restore
    {
        ~Restore() { juce::Desktop::getInstance().setGlobalScaleFactor(1.0f); }
    } restore;
    host.setOpaque(true);
    host.addToDesktop(0);
    host.setVisible(true);

    view->start(host, false);
    ASSERT_STREQ(view->renderer->name(), "opengl");
    auto& gl = static_cast<reso::scene::SceneRendererGL&>(*view->renderer);
    const bool drawn = runLoopUntil([&gl] { return gl.failed() || (gl.ready() && gl.renderingScale() == 2.0f); });
    ASSERT_TRUE(drawn && gl.ready()) << gl.describe() << ", scale " << gl.renderingScale();

    view->tick(1.0 / 60.0);
    EXPECT_EQ(reso::scene::SceneRendererGLProbe::wellScale(gl), 2.0f);
    view->stop();
    host.removeFromDesktop();
}
