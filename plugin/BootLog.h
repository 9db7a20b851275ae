#pragma once

#include <juce_core/juce_core.h>

namespace reso
{
// Writes the start-up line once per process, to the debug output and the log file.
void writeBootOnce();

// The start-up line, without line end; it says why where the window will show no text.
juce::String bootLine();

// The log file in the product folder; empty when there is no support folder.
juce::File bootLogFile();
} // namespace reso
