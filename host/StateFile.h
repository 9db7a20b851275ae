#pragma once

#include <juce_core/juce_core.h>

namespace kirne::host
{
// The host state on disk: a property list holding the plug-in's state block under
// "jucePluginState", as an Audio Unit host keeps it in its class-info dictionary.
juce::String stateFileText (const juce::MemoryBlock& state);

// False when the text is not such a list or holds no readable block.
bool parseStateFile (const juce::String& text, juce::MemoryBlock& state);
} // namespace kirne::host
