#include "BuiltBundle.h"
#include "GLThreadUse.h"
#include "HostedAudio.h"
#include "HostedEditor.h"
#include "PluginSession.h"
#include "Renderer.h"
#include "RunLoopUntil.h"
#include "TempHome.h"
#include "XReplyCount.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

// How much of a core the process and its OpenGL threads use while audio plays
// through the built VST3 or LV2, hosted by the framework: with no editor, with
// the editor shown in a host's window, with that window hidden as some hosts
// hide it instead of closing it, and shown again. Counters in percent of one
// core (process_*, gl_*), render-thread wake-ups a second (wakes_*) and X
// round trips a second on the message thread (x_replies_*), each over the
// phase's seconds. Needs a display (xvfb-run).
namespace
{
constexpr int block = 512;

double processCpuSeconds()
{
    rusage use {};
    ::getrusage (RUSAGE_SELF, &use);
    return (double) use.ru_utime.tv_sec + (double) use.ru_stime.tv_sec
           + ((double) use.ru_utime.tv_usec + (double) use.ru_stime.tv_usec) / 1e6;
}

// Runs the message loop for the phase and sets its counters.
void measure (benchmark::State& state, const std::string& phase, int ms)
{
    const auto gl = kirne::test::GLThreadUse::now();
    const double cpu = processCpuSeconds();
    const auto replies = kirne::bench::xRepliesSoFar();
    const double start = juce::Time::getMillisecondCounterHiRes();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    const auto glEnd = kirne::test::GLThreadUse::now();
    state.counters["process_" + phase] = 100.0 * (processCpuSeconds() - cpu) / seconds;
    state.counters["gl_" + phase] = 100.0 * (glEnd.cpuSeconds - gl.cpuSeconds) / seconds;
    state.counters["wakes_" + phase] = (double) (glEnd.renderWakes - gl.renderWakes) / seconds;
    state.counters["x_replies_" + phase] = (double) (kirne::bench::xRepliesSoFar() - replies) / seconds;
}

// Shows or hides the host's window as a host does: the request reaches the X
// server at once (a host's toolkit flushes it), and the plug-in has half a second to follow.
void show (juce::DocumentWindow& window, bool visible)
{
    window.setVisible (visible);
    kirne::test::settleHostedWindows();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
}

void HiddenEditor (benchmark::State& state, const char* format)
{
    const kirne::test::TempHome home;
    // The framework installs its X error handlers only for an application; a
    // window on a bare X server would otherwise end the process on BadAtom.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI gui;
    kirne::bench::startCountingXReplies();
    const int phaseMs = (int) state.range (0);

    juce::String error;
    auto session = kirne::host::PluginSession::open (format, kirne::test::builtBundle (format, home.path()), error);
    if (session == nullptr || kirne::host::preparePlugin (session->processor(), 2, 48000.0, block).isNotEmpty())
    {
        state.SkipWithError (("cannot load the plug-in: " + error).toRawUTF8());
        return;
    }
    juce::AudioBuffer<float> scratch (2, block);
    const kirne::test::HostedAudio audio (block, [&] (const auto& signal, auto& midi) {
        scratch.makeCopyOf (signal, true);
        session->processor().processBlock (scratch, midi);
    });

    for (auto _ : state)
    {
        measure (state, "no_editor", phaseMs);

        std::unique_ptr<juce::AudioProcessorEditor> editor (session->processor().createEditorIfNeeded());
        auto window = std::make_unique<juce::DocumentWindow> ("KIRNE", juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar (false);
        window->setContentNonOwned (editor.get(), true);
        window->setVisible (true);
        if (kirne::test::runLoopUntil ([] { return kirne::test::GLThreadUse::now().renderThreads > 0; }))
        {
            // Past the intro, with the display drawing through OpenGL.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
            measure (state, "shown", phaseMs);
            show (*window, false);
            measure (state, "hidden", phaseMs);
            show (*window, true);
            measure (state, "shown_again", phaseMs);
        }
        else
            state.SkipWithError ("the editor does not draw with OpenGL");

        window.reset();
        editor->getAudioProcessor()->editorBeingDeleted (editor.get());
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }
}
} // namespace

// Argument: milliseconds each phase is measured over.
BENCHMARK_CAPTURE (HiddenEditor, vst3, "vst3")->Arg (5000)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (HiddenEditor, lv2, "lv2")->Arg (5000)->Iterations (1)->Unit (benchmark::kSecond);
