// The framework's X11 declarations, for the display it embeds windows through.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "HostedEditor.h"
#include "RunLoopUntil.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_extra/juce_gui_extra.h>

namespace kirne::test
{
namespace
{
// The framework takes X events only when its connection's socket polls readable,
// and a reply read in between leaves them in Xlib's queue, at times for a whole
// round: an embedded window's reparenting can then arrive after removeClient and
// embed the window again. Hands every event the server has sent to the framework now.
void deliverPendingXEvents()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (display, False);
    }
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (display));
}

void releaseEmbeddedWindows (juce::Component& component)
{
    if (auto* embedded = dynamic_cast<juce::XEmbedComponent*> (&component))
        embedded->removeClient();
    for (auto* child : component.getChildren())
        releaseEmbeddedWindows (*child);
}

// Runs the message queue until every message posted before this call has been delivered.
bool runQueueUpToHere (int timeoutMs)
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return kirne::test::runLoopUntil ([&reached] { return *reached; }, timeoutMs);
}
} // namespace

bool settleHostedWindows (int timeoutMs)
{
    deliverPendingXEvents();
    return runQueueUpToHere (timeoutMs);
}

bool closeHostedEditor (std::unique_ptr<juce::AudioProcessorEditor> editor, int timeoutMs)
{
    if (editor == nullptr)
        return true;
    deliverPendingXEvents();
    releaseEmbeddedWindows (*editor);
    if (auto* parent = editor->getParentComponent())
        parent->removeChildComponent (editor.get());
    deliverPendingXEvents();
    const bool drained = runQueueUpToHere (timeoutMs);
    editor->getAudioProcessor()->editorBeingDeleted (editor.get());
    editor.reset();
    return drained;
}
} // namespace kirne::test
