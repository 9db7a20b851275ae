#include "BuiltBundle.h"
#include "EntryDrill.h"
#include "FakeKeyboard.h"
#include "FakePointer.h"
#include "HostedAudio.h"
#include "HostedEditor.h"
#include "PluginSession.h"
#include "QuickstartSeen.h"
#include "Renderer.h"
#include "ScreenReader.h"
#include "TempHome.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace kirne::test;

constexpr int block = 512;

// The built VST3 hosted by the framework while audio plays, its editor in a
// host's framed window under a window manager; the host's message loop runs the
// plug-in's run loop. A person double-clicks DEPTH's readout and types a cut.
std::string typeOnce (const juce::File& home, const EntryRound& round)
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
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowAppearsOnTaskbar);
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

    const std::string display = std::getenv ("DISPLAY");
    FakePointer pointer (display);
    FakeKeyboard keyboard (display);
    const ScreenReader screen (display);
    auto report = pointer.isOpen() && keyboard.isOpen() && screen.isOpen()
                      ? typeIntoDepth (pointer, keyboard, screen, host, round.typed, round.cutDb)
                      : "no XTest on the display";
    if (! closeHostedEditor (std::move (editor)))
        report += "; the editor's messages did not run out on closing";
    return report;
}

class HostedEditorEntry : public ::testing::Test
{
protected:
    TempHome home;
};

// A quick double-click under a window manager hands the editor its second
// press and release together, and the window manager's focus change with them;
// the entry that opens takes what is typed next all the same. Each round in a
// host of its own, so one that goes wrong leaves the next untouched.
TEST_F (HostedEditorEntry, TypedValueReachesTheHostUnderAWindowManager)
{
    const auto tally = typeRoundsUnderWindowManager ([&] (const EntryRound& round) { return typeOnce (home.path(), round); });
    EXPECT_EQ (tally.failed, 0) << tally.failed << " of " << tally.rounds << " rounds failed:" << tally.faults;
}
} // namespace
