#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace dravik
{
// Parses XML that comes from outside (a file, a host's saved state) into the same
// element tree the framework's own reader builds. Refuses what our formats never
// hold and what a hostile text uses: a DOCTYPE or entity declaration, invalid
// UTF-8, duplicate attributes, nesting deeper than maxDepth, text that is not
// well-formed. A byte-order mark chooses UTF-8 or UTF-16. Null when refused.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t size);

constexpr int maxXmlDepth = 64;
} // namespace dravik
