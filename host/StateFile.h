#pragma once

#include <juce_core/juce_core.h>

namespace kirne::host
{
// The host state on disk: a property list holding the plug-in's state block under
// "jucePluginState", as an Audio Unit host keeps it in its class-info dictionary.
juce::String stateFileText (const juce::MemoryBlock& state);

// False when the file's bytes are not such a list or hold no readable block.
bool parseStateFile (const juce::MemoryBlock& bytes, juce::MemoryBlock& state);
} // namespace kirne::host
