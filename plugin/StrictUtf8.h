#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace dravik
{
// Whether the bytes are well-formed UTF-8: every sequence complete and in its
// shortest form, no surrogate (U+D800 to U+DFFF), nothing above U+10FFFF.
bool isStrictUtf8 (const char* bytes, std::size_t size) noexcept;

// Text that comes from outside as NUL-terminated bytes (an argument, the
// environment, a file name), or empty when it is absent or not well-formed
// UTF-8. JUCE's own conversion trusts the bytes and can write past its buffer.
std::optional<juce::String> readUtf8 (const char* text);
} // namespace dravik
