/*
 * Loads the built VST3, prepares it at 48 kHz, plays audio through it and puts its editor in a
 * desktop window, stopping at the first step that fails and keeping the reason. Callers must find
 * problem() empty before using anything else, since the session or the editor may be null
 * otherwise. Drills then work through the callbacks of drillHost(), and closeEditor() ends the
 * case by giving the editor away.
 */
#include "HostedEditorWindow.h"
#include "BuiltBundle.h"
#include "HostedEditor.h"
#include "Renderer.h"
#include "WindowSizing.h"

#include <cmath>

namespace kirne::test
{
HostedEditorWindow::ApplicationStandIn::ApplicationStandIn()
{
    // Must be set before the GUI starts, which holds because standIn is declared ahead of gui.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
}

HostedEditorWindow::HostedEditorWindow (const juce::File& home, int windowFlags)
{
    juce::String error;
    session = kirne::host::PluginSession::open ("vst3", builtBundle ("vst3", home), error);
    if (session == nullptr)
    {
        why = error.toStdString();
        return;
    }
    if (const auto problem = kirne::host::preparePlugin (session->processor(), 2, 48000.0, block); problem.isNotEmpty())
    {
        why = problem.toStdString();
        return;
    }
    // processBlock works in place, so the const signal is copied first; passing true reuses
    // scratch's storage instead of allocating for each block.
    audio.emplace (block, [this] (const auto& signal, auto& midi) {
        scratch.makeCopyOf (signal, true);
        session->processor().processBlock (scratch, midi);
    });

    editor.reset (session->processor().createEditorIfNeeded());
    if (editor == nullptr)
    {
        why = "no editor";
        return;
    }
    window.setBounds (0, 0, editor->getWidth(), editor->getHeight());
    window.setVisible (true);
    window.addToDesktop (windowFlags);
    window.addAndMakeVisible (*editor);
}

HostedEditorWindow::~HostedEditorWindow()
{
    closeHostedEditor (std::move (editor));
}

DrillHost HostedEditorWindow::drillHost()
{
    // The callbacks keep this and read the editor at each call, so they follow a rescale but must
    // not be used after closeEditor.
    DrillHost host;
    host.turn = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); };
    host.value = [this] (const char* id) { return (double) session->parameter (id)->getValue(); };
    host.toScreen = [this] (double canvasX, double canvasY, int& x, int& y) {
        const auto origin = editor->getScreenPosition();
        const auto place = reso::sizing::canvasPlace (editor->getWidth(), editor->getHeight());
        // With the editor at x 100, a canvas inset of 4 and a scale of 1.5, canvas x 11 gives 100
        // + 4 + lround (16.5) = 121.
        x = origin.x + place.x + (int) std::lround (canvasX * place.scale);
        y = origin.y + place.y + (int) std::lround (canvasY * place.scale);
    };
    return host;
}

void HostedEditorWindow::setScale (float scale)
{
    editor->setScaleFactor (scale);
    window.setSize (editor->getWidth(), editor->getHeight());
}

juce::Rectangle<int> HostedEditorWindow::screenArea() const
{
    return editor->getScreenBounds();
}

std::string HostedEditorWindow::closeEditor (std::string report)
{
    // An empty report means a pass, so the note alone turns the case into a failure.
    if (! closeHostedEditor (std::move (editor)))
        report += "; the editor's messages did not run out on closing";
    return report;
}
} // namespace kirne::test
