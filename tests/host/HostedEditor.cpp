#include "HostedEditor.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace kirne::test
{
namespace
{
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
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! *reached && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return *reached;
}
} // namespace

bool closeHostedEditor (std::unique_ptr<juce::AudioProcessorEditor> editor, int timeoutMs)
{
    if (editor == nullptr)
        return true;
    releaseEmbeddedWindows (*editor);
    if (auto* parent = editor->getParentComponent())
        parent->removeChildComponent (editor.get());
    const bool drained = runQueueUpToHere (timeoutMs);
    editor->getAudioProcessor()->editorBeingDeleted (editor.get());
    editor.reset();
    return drained;
}
} // namespace kirne::test
