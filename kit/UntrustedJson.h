#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace dravik::ui
{
// Parses JSON that comes from outside into the values the framework's own reader
// builds: objects, arrays, strings, booleans, null, and numbers as int, int64 or
// double. Unlike that reader it never recurses without bound and never meets a
// number it cannot hold: it takes only standard JSON in valid UTF-8 (plus the "\a"
// escape the framework's writer uses), nesting at most maxJsonDepth, at most
// maxJsonMembers object members in all, no NUL in a string, no empty name, and
// numbers that are finite doubles. A leading byte-order mark is skipped. A void
// var when refused.
juce::var parseUntrustedJson (const void* data, size_t size);

// The members of every object in the value, at any depth: what the reader counts
// against maxJsonMembers.
int jsonMembersIn (const juce::var& value);

constexpr int maxJsonDepth = 32;
constexpr int maxJsonMembers = 1024;
} // namespace dravik::ui
