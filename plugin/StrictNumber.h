#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace dravik
{
// Reads a whole text as a plain decimal number: an optional sign, digits with an
// optional point, an optional exponent; nothing else, not even spaces. A number
// too large for a double reads as an infinity of its sign; callers that need a
// finite value check for it. Empty when the text is anything else.
std::optional<double> readNumber (const juce::String& text);

// A finite number, or empty.
std::optional<double> readFiniteNumber (const juce::String& text);
} // namespace dravik
