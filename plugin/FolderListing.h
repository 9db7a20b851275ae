#pragma once

#include <juce_core/juce_core.h>

namespace dravik
{
// The entries of a folder, hidden ones included, that are not folders and whose
// names end with the suffix in any case; not in any order. Names that are not
// well-formed UTF-8 are left out: no juce::File can name them, and JUCE's own
// listing copies such names past the end of its buffer.
juce::Array<juce::File> filesEndingWith (const juce::File& folder, const juce::String& suffix);
} // namespace dravik
