#pragma once

#include <juce_core/juce_core.h>

namespace kirne::host
{
// Numbers from the command line, read strictly: the whole text must be the number.

// A whole number in decimal from lo to hi.
bool parseWholeNumber (const juce::String& text, juce::int64 lo, juce::int64 hi, juce::int64& value);

// A finite decimal number, with an optional sign and exponent ("-3", "+0.5", "2e3").
bool parseFiniteNumber (const juce::String& text, double& value);
} // namespace kirne::host
