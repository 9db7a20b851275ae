#include "BuiltBundle.h"
#include "ChildRun.h"
#include "FakePointer.h"
#include "GLThreadUse.h"
#include "HostedAudio.h"
#include "HostedEditor.h"
#include "PluginSession.h"
#include "PointerDrill.h"
#include "QuickstartSeen.h"
#include "Renderer.h"
#include "RunLoopUntil.h"
#include "SanitizerBuild.h"
#include "TempHome.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <memory>

namespace
{
using namespace kirne::test;

// Input reaches the host as fast as a person gives it: the bound the host must
// read each click and drag within, larger where sanitizers slow every paint; an
// input left in Xlib's queue is not handed over at all until the next one.
constexpr double boundMs = sanitizerBuild ? 1000.0 : 150.0;
constexpr int block = 512;

// The built VST3 hosted by the framework while audio plays, its editor in a
// host's window; the host's message loop runs the plug-in's run loop, as a
// VST3 host's does. The pointer clicks and drags in the editor.
std::string drill (const juce::File& home)
{
    if (! markQuickstartSeen (home.getFullPathName().toStdString()))
        return "the quick-start card could not be marked seen";
    // The framework installs its X error handlers only for an application.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI gui;
    juce::String error;
    auto session = kirne::host::PluginSession::open ("vst3", builtBundle ("vst3", home), error);
    if (session == nullptr)
        return error.toStdString();
    if (const auto problem = kirne::host::preparePlugin (session->processor(), 2, 48000.0, block); problem.isNotEmpty())
        return problem.toStdString();
    juce::AudioBuffer<float> scratch (2, block);
    const HostedAudio audio (block, [&] (const auto& signal, auto& midi) {
        scratch.makeCopyOf (signal, true);
        session->processor().processBlock (scratch, midi);
    });

    std::unique_ptr<juce::AudioProcessorEditor> editor (session->processor().createEditorIfNeeded());
    if (editor == nullptr)
        return "no editor";
    juce::Component window;
    window.setBounds (0, 0, editor->getWidth(), editor->getHeight());
    window.setVisible (true);
    window.addToDesktop (0);
    window.addAndMakeVisible (*editor);

    DrillHost host;
    host.turn = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); };
    host.value = [&] (const char* id) { return (double) session->parameter (id)->getValue(); };
    host.toScreen = [&] (double canvasX, double canvasY, int& x, int& y) {
        const auto origin = editor->getScreenPosition();
        const auto place = reso::sizing::canvasPlace (editor->getWidth(), editor->getHeight());
        x = origin.x + place.x + (int) std::lround (canvasX * place.scale);
        y = origin.y + place.y + (int) std::lround (canvasY * place.scale);
    };

    std::string report;
    FakePointer pointer (std::getenv ("DISPLAY"));
    const auto drawing = [] { return GLThreadUse::now().renderWakes >= 10; };
    if (! pointer.isOpen())
        report = "no XTest on the display";
    else if (! runLoopUntil (drawing))
        report = "the display does not draw through OpenGL";
    else
    {
        const auto outcome = runPointerDrill (pointer, host, 30, 30, boundMs);
        std::fprintf (stderr, "VST3: %s\n", outcome.summary().c_str());
        if (outcome.lateClicks + outcome.strandedDrags > 0)
            report = "VST3: " + outcome.summary();
    }
    if (! closeHostedEditor (std::move (editor)))
        report += "; the editor's messages did not run out on closing";
    return report;
}

class HostedEditorInput : public ::testing::Test
{
protected:
    TempHome home;
};

// Each click and each drag reaches the host at once, though nothing follows it.
TEST_F (HostedEditorInput, EveryClickAndDragReachesTheHostWithoutWaitingForTheNextEvent)
{
    const auto outcome = inChildOnOwnDisplay ([&] { return drill (home.path()); }, 600000);
    EXPECT_EQ (outcome.signal, 0) << "the child was killed by " << strsignal (outcome.signal);
    EXPECT_EQ (outcome.message, "");
}
} // namespace
