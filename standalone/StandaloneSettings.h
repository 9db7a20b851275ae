#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace reso::standalone
{
// The Standalone program's settings file holds a few KiB: device choice, window
// place and the plug-in's saved state. Anything far larger is not ours to read.
constexpr juce::int64 maxSettingsBytes = 256 * 1024;

// The values of a settings file in the framework's properties format (a PROPERTIES
// element of VALUE children, each with a name and either a val attribute or one
// child element), keyed as the framework keys them. Nothing when the text is too
// large, fails the untrusted XML reader, is not that format or has a value that
// mixes text and elements. A value the framework's Standalone wrapper decodes is
// left out when it fails its check, as if never saved, and the others kept: the
// saved state must be a saved-state text, the device setup empty (none picked
// yet) or a device-setup element with sane numbers.
std::optional<juce::StringPairArray> parseSettings (const void* data, std::size_t size);

// The file's values as parseSettings gives them, read only as a regular file of
// at most maxSettingsBytes; nothing when it is missing or refused whole.
std::optional<juce::StringPairArray> readSettings (const juce::File& file);

// Whether the text is a block as the framework's base-64 writer makes it:
// "<size>.<characters>", the size in plain decimal digits and no larger than a
// settings file can hold, the characters from its alphabet and exactly as many
// as that size takes. Its reader trusts the size and allocates it first.
bool isSavedStateText (const juce::String& text);

// Whether an element, or any inside it, holds both text and elements. The
// framework's single-line writer, which its properties file uses for values held
// as elements, follows a null line ending on an element after text; none of the
// framework's own values mixes the two.
bool mixesTextAndElements (const juce::XmlElement& element);

// Whether the text is a DEVICESETUP element whose buffer size, sample rate and
// channel masks, where present, are numbers and masks a device can have.
bool isDeviceSetupText (const juce::String& text);
} // namespace reso::standalone
