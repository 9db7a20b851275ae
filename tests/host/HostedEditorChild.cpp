// The framework's X11 declarations, for the display the editor is read from.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "HostedEditor.h"
#include "PluginSession.h"
#include "RunLoopUntil.h"
#include "WellPixels.h"
#include "WindowSizing.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdlib>
#include <iostream>

namespace
{
// Most of the lower well in the ground colour: drawn, and not left black.
constexpr double drawnShare = 0.5;

// Read through the framework's connection, whose error handler carries on.
double wellShare (juce::Component& window, const juce::AudioProcessorEditor& editor)
{
    auto* peer = window.getPeer();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (peer == nullptr || display == nullptr)
        return 0.0;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return kirne::test::wellShareOf (display, (unsigned long) peer->getNativeHandle(), editor.getX(), editor.getY(),
                                     editor.getWidth() / (double) reso::sizing::canvasWidth);
}

int fail (const juce::String& message)
{
    std::cerr << "hosted_editor_child: " << message << std::endl;
    return 1;
}

// Opens the hosted plug-in's editor in a window, waits for its well to be drawn,
// rescales the editor to 1.5 and waits for the well again, then closes the editor
// as a host does. Exit code 0 when all of that went well.
//
// The framework's LV2 host shows the plug-in's window through embedded windows
// of its own, which on this bare X server often stay unmapped, with or without
// GLX; so the well's pixels are read through VST3 only, and tests/lv2 reads them
// through the LV2 UI's own descriptor.
int run (const juce::String& format, const juce::File& bundle)
{
    const bool readsPixels = format == "vst3";
    juce::String error;
    auto session = kirne::host::PluginSession::open (format, bundle, error);
    if (session == nullptr)
        return fail (error);

    std::unique_ptr<juce::AudioProcessorEditor> editor (session->processor().createEditorIfNeeded());
    if (editor == nullptr)
        return fail ("no editor");
    // The window shows before the editor goes in: the framework's LV2 editor
    // builds its view only once it is showing.
    juce::Component window;
    window.setSize (editor->getWidth(), editor->getHeight());
    window.setVisible (true);
    window.addToDesktop (0);
    window.addAndMakeVisible (*editor);

    double share = 0.0;
    const auto drawn = [&] { return (share = wellShare (window, *editor)) >= drawnShare; };
    const auto expectDrawn = [&]
    {
        if (! readsPixels)
            return true;
        if (! kirne::test::runLoopUntil (drawn))
            return false;
        std::cout << "well drawn at width " << editor->getWidth() << ", share " << share << std::endl;
        return true;
    };
    if (! expectDrawn())
        return fail ("the well was not drawn; share of its ground colour " + juce::String (share, 3));

    const int opened = editor->getWidth();
    editor->setScaleFactor (1.5f);
    const auto rescaled = [&] { return std::abs (editor->getWidth() - opened * 3 / 2) <= 2; };
    if (! kirne::test::runLoopUntil (rescaled))
        return fail ("not rescaled: " + juce::String (opened) + " -> " + juce::String (editor->getWidth()));
    window.setSize (editor->getWidth(), editor->getHeight());
    if (! expectDrawn())
        return fail ("the well was not drawn at 1.5; share of its ground colour " + juce::String (share, 3));

    if (! kirne::test::closeHostedEditor (std::move (editor)))
        return fail ("the editor's messages did not run out on closing");
    std::cout << "closed" << std::endl;
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
        return fail ("usage: hosted_editor_child vst3|lv2 <bundle>");
    // A host carries on after an X error, as the framework's handlers do, which it
    // installs only in a standalone application.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI juce;
    return run (argv[1], juce::File (argv[2]));
}
