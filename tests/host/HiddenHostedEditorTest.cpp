#include "BuiltBundle.h"
#include "GLThreadUse.h"
#include "HostedAudio.h"
#include "HostedEditor.h"
#include "PluginSession.h"
#include "Renderer.h"
#include "RunLoopUntil.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using kirne::host::PluginSession;
using kirne::test::GLThreadUse;
using kirne::test::runLoopUntil;

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

// The built plug-in's editor in a host's window while audio plays, through the
// framework's VST3 and LV2 hosting. The host hides that window rather than
// close it, as some hosts do: the plug-in's own window stays mapped under an
// unmapped parent.
class HiddenHostedEditor : public ::testing::TestWithParam<const char*>
{
protected:
    static constexpr int block = 512;

    void SetUp() override
    {
        juce::String error;
        session = PluginSession::open (GetParam(), kirne::test::builtBundle (GetParam(), home.path()), error);
        ASSERT_NE (session, nullptr) << error;
        ASSERT_EQ (kirne::host::preparePlugin (session->processor(), 2, 48000.0, block), "");
        audio = std::make_unique<kirne::test::HostedAudio> (block, [this] (const auto& signal, auto& midi) {
            scratch.makeCopyOf (signal, true);
            session->processor().processBlock (scratch, midi);
        });

        editor.reset (session->processor().createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<juce::DocumentWindow> ("KIRNE", juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar (false);
        window->setContentNonOwned (editor.get(), true);
        window->setVisible (true);
    }

    void TearDown() override
    {
        if (window != nullptr)
        {
            window->setVisible (true);
            EXPECT_TRUE (kirne::test::settleHostedWindows());
        }
        window.reset();
        if (editor != nullptr)
            editor->getAudioProcessor()->editorBeingDeleted (editor.get());
        editor.reset();
        audio.reset();
    }

    // The render thread woke for at least ten more frames before the deadline.
    static bool framesFlow()
    {
        const auto from = GLThreadUse::now().renderWakes;
        return runLoopUntil ([from] { return GLThreadUse::now().renderWakes >= from + 10; });
    }

    kirne::test::TempHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<PluginSession> session;
    juce::AudioBuffer<float> scratch { 2, block }; // the audio thread's
    std::unique_ptr<kirne::test::HostedAudio> audio;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::DocumentWindow> window;
};

// Every tick of the display asks its renderer for a frame, and each frame wakes
// the render thread: while the render thread sleeps, neither ticks nor frames run.
TEST_P (HiddenHostedEditor, StopsDrawingWhileItsWindowIsHiddenAndDrawsAgainWhenShown)
{
    ASSERT_TRUE (runLoopUntil ([] { return GLThreadUse::now().renderThreads > 0; })) << "no OpenGL render thread";
    ASSERT_TRUE (framesFlow()) << "no frames while shown";

    window->setVisible (false);
    // As a host's toolkit does, the request goes to the X server at once.
    ASSERT_TRUE (kirne::test::settleHostedWindows());
    const auto hidden = GLThreadUse::now();
    const double hiddenMs = nowMs();
    auto last = hidden;
    double lastWakeMs = hiddenMs;
    const bool quiet = runLoopUntil (
        [&] {
            const auto use = GLThreadUse::now();
            if (use.renderWakes != last.renderWakes)
            {
                last = use;
                lastWakeMs = nowMs();
            }
            return nowMs() - lastWakeMs >= 1000.0;
        },
        10000);
    const auto end = GLThreadUse::now();
    const double seconds = (nowMs() - hiddenMs) / 1000.0;
    ASSERT_TRUE (quiet) << "hidden for " << seconds << " s, the render threads woke "
                        << (double) (end.renderWakes - hidden.renderWakes) / seconds << " times a second and the OpenGL threads used "
                        << 100.0 * (end.cpuSeconds - hidden.cpuSeconds) / seconds << " % of a core";
    // Over the quiet second, next to nothing: less than 5 % of one core.
    EXPECT_LT (end.cpuSeconds - last.cpuSeconds, 0.05 * (nowMs() - lastWakeMs) / 1000.0);

    window->setVisible (true);
    ASSERT_TRUE (kirne::test::settleHostedWindows());
    EXPECT_TRUE (framesFlow()) << "no frames after showing again";
}

INSTANTIATE_TEST_SUITE_P (Formats, HiddenHostedEditor, ::testing::Values ("vst3", "lv2"));
} // namespace
