#pragma once

#include <juce_core/juce_core.h>

namespace kirne::host
{
// Reads a whole file, but only a regular file of at most maxBytes: a FIFO or a
// device is refused before it is opened, opening does not block, and the checks
// are repeated on the opened descriptor. role names the file in the messages
// ("input file", "state file"). Returns an empty text on success, else the error.
juce::String readRegularFile (const juce::File& file, const juce::String& role, juce::int64 maxBytes,
                              juce::MemoryBlock& bytes);
} // namespace kirne::host
