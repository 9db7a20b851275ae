#pragma once

#include <juce_core/juce_core.h>

namespace dravik::ui
{
// The value as JSON text that parseUntrustedJson reads back as the same value, one
// member or item a line as the framework's writer lays it out, but every double in
// the shortest form that reads back to the same double, with a point or an exponent
// so it stays a double. Whatever JSON has no form for (an infinity, NaN, undefined,
// a method, binary data) is written as null.
juce::String toExactJson (const juce::var& value);
} // namespace dravik::ui
