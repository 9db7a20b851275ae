#include "StandaloneSettings.h"

#include "StrictNumber.h"
#include "SupportFiles.h"
#include "UntrustedXml.h"

#include <cmath>

namespace reso::standalone
{
namespace
{
// The framework's base-64 alphabet, in its own order.
bool isSavedStateCharacter (juce::juce_wchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '.';
}

// A whole number within the limits, written as a plain number.
bool isWholeNumberWithin (const juce::String& text, double lowest, double highest)
{
    const auto number = dravik::readFiniteNumber (text);
    return number.has_value() && *number == std::floor (*number) && *number >= lowest && *number <= highest;
}

// One bit per channel, as the framework writes a channel mask; far more channels
// than any device has is not a mask it wrote.
bool isChannelMask (const juce::String& text)
{
    return text.length() <= 1024 && text.containsOnly ("01");
}

// Whether a value passes the check for what the framework's Standalone wrapper
// decodes from it; values it only reads as numbers or text pass as they are.
bool passesItsCheck (const juce::String& key, const juce::String& value)
{
    if (key == "filterState")
        return isSavedStateText (value);
    // Empty until a device is picked in the audio settings: the framework stores
    // its missing device setup as empty text.
    if (key == "audioSetup")
        return value.isEmpty() || isDeviceSetupText (value);
    return true;
}

// The value as the framework's properties reader gives it: the one child element
// as single-line text, or else the val attribute.
juce::String valueOf (const juce::XmlElement& entry)
{
    if (const auto* child = entry.getFirstChildElement())
        return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return entry.getStringAttribute ("val");
}
} // namespace

bool mixesTextAndElements (const juce::XmlElement& element)
{
    // The reader's depth limit bounds the recursion.
    bool text = false, elements = false;
    for (const auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
            text = true;
        else if (mixesTextAndElements (*child))
            return true;
        else
            elements = true;
    }
    return text && elements;
}

bool isSavedStateText (const juce::String& text)
{
    const int dot = text.indexOfChar ('.');
    // Nine digits hold any size up to the cap and keep the arithmetic far from overflow.
    if (dot < 1 || dot > 9 || ! text.substring (0, dot).containsOnly ("0123456789"))
        return false;
    const auto size = text.substring (0, dot).getLargeIntValue();
    if (size > maxSettingsBytes)
        return false;
    const auto characters = text.substring (dot + 1);
    for (auto p = characters.getCharPointer(); ! p.isEmpty(); ++p)
        if (! isSavedStateCharacter (*p))
            return false;
    return (juce::int64) characters.length() == (size * 8 + 5) / 6;
}

bool isDeviceSetupText (const juce::String& text)
{
    const auto setup = dravik::parseUntrustedXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (setup == nullptr || setup->getTagName() != "DEVICESETUP")
        return false;
    const auto fits = [&setup] (const char* name, auto&& check)
    { return ! setup->hasAttribute (name) || check (setup->getStringAttribute (name)); };
    return fits ("audioDeviceBufferSize", [] (const juce::String& v) { return isWholeNumberWithin (v, 1, 1 << 16); })
           && fits ("audioDeviceRate",
                    [] (const juce::String& v)
                    {
                        const auto rate = dravik::readFiniteNumber (v);
                        return rate.has_value() && *rate >= 1 && *rate <= 1.0e6;
                    })
           && fits ("audioDeviceInChans", isChannelMask) && fits ("audioDeviceOutChans", isChannelMask);
}

std::optional<juce::StringPairArray> parseSettings (const void* data, std::size_t size)
{
    if (size > (std::size_t) maxSettingsBytes)
        return std::nullopt;
    const auto root = dravik::parseUntrustedXml (data, size);
    if (root == nullptr || root->getTagName() != "PROPERTIES")
        return std::nullopt;

    // Keys are compared with their case, as the framework's store does by default.
    juce::StringPairArray values (false);
    for (const auto* entry : root->getChildWithTagNameIterator ("VALUE"))
    {
        if (mixesTextAndElements (*entry))
            return std::nullopt;
        if (const auto name = entry->getStringAttribute ("name"); name.isNotEmpty())
            values.set (name, valueOf (*entry));
    }

    // Checked once the last of any repeated key has won, as in the framework's
    // reader; a value that fails reads as never saved and the others still hold.
    for (int i = values.size(); --i >= 0;)
        if (! passesItsCheck (values.getAllKeys()[i], values.getAllValues()[i]))
            values.remove (i);
    return values;
}

std::optional<juce::StringPairArray> readSettings (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! dravik::readRegularFile (file, maxSettingsBytes, bytes))
        return std::nullopt;
    return parseSettings (bytes.getData(), bytes.getSize());
}
} // namespace reso::standalone
