#pragma once

#include "HostedAudio.h"
#include "PluginSession.h"
#include "PointerDrill.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>

namespace kirne::test
{
// The built VST3 hosted by the framework while audio plays, its editor in a
// host's window with the given ComponentPeer style flags; the host's message loop
// runs the plug-in's run loop, as a VST3 host's does. It starts the framework's
// GUI, so one at a time, in a process of its own.
class HostedEditorWindow
{
public:
    HostedEditorWindow (const juce::File& home, int windowFlags);
    ~HostedEditorWindow();
    HostedEditorWindow (const HostedEditorWindow&) = delete;
    HostedEditorWindow& operator= (const HostedEditorWindow&) = delete;

    // Empty when the editor is in its window; why not, otherwise.
    const std::string& problem() const { return why; }
    // The host's side of the drills: a turn of its message loop, a parameter as
    // the hosting reads it, and the canvas where the editor places it.
    DrillHost drillHost();
    // The host's UI scale, as a host's own setting of it gives it to the plug-in;
    // the host's window takes the size the plug-in's window then has.
    void setScale (float scale);
    // Where the plug-in's window lies on the screen, in the screen's pixels.
    juce::Rectangle<int> screenArea() const;
    // Closes the editor through closeHostedEditor, while audio still plays, and
    // hands back a case's report with a note added if its messages did not run out.
    std::string closeEditor (std::string report);

private:
    static constexpr int block = 512;

    // The framework installs its X error handlers only for an application.
    struct ApplicationStandIn
    {
        ApplicationStandIn();
    };

    ApplicationStandIn standIn;
    const juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<kirne::host::PluginSession> session;
    juce::AudioBuffer<float> scratch { 2, block };
    std::optional<HostedAudio> audio;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Component window;
    std::string why;
};
} // namespace kirne::test
