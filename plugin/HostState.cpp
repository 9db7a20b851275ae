#include "PluginProcessor.h"

#include "Parameters.h"
#include "StrictNumber.h"
#include "UntrustedXml.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace reso
{
namespace
{
// The framework writes this before the XML text of a state block.
constexpr juce::uint32 xmlBlockMagic = 0x21324356;

// Reads a whole number from the restored tree; text that is not a number reads as
// 0. Parsed as a double so that an absurdly long number clamps instead of overflowing.
int clampedInt (const juce::var& value, int lo, int hi)
{
    const double parsed = dravik::readNumber (value.toString()).value_or (0.0);
    if (! std::isfinite (parsed))
        return parsed > 0.0 ? hi : lo;
    return (int) juce::jlimit ((double) lo, (double) hi, std::trunc (parsed));
}

// The XML of a state block: the magic number, the text's length, then the text,
// which ends at the first zero byte as the framework's reader takes it.
std::unique_ptr<juce::XmlElement> xmlFromBlock (const void* data, int size)
{
    if (size < 8 || juce::ByteOrder::littleEndianInt (data) != xmlBlockMagic)
        return {};
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    // A block shorter than the length it records is damaged and ignored whole.
    if (length > (size_t) size - 8)
        return {};
    const auto* text = static_cast<const char*> (data) + 8;
    const auto* end = static_cast<const char*> (std::memchr (text, 0, length));
    return dravik::parseUntrustedXml (text, end != nullptr ? (size_t) (end - text) : length);
}
} // namespace

void ViziVidudodiv::getStateInformation (juce::MemoryBlock& destination)
{
    auto state = apvts.copyState();

    if (uiSizeKnown.load())
    {
        state.setProperty ("uiW", uiW.load(), nullptr);
        state.setProperty ("uiH", uiH.load(), nullptr);
    }
    const auto [folder, name] = currentPreset();
    state.setProperty ("presetFolder", folder, nullptr);
    state.setProperty ("presetName", name, nullptr);
    state.setProperty ("ab", editState.serialise(), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void ViziVidudodiv::setStateInformation (const void* data, int size)
{
    auto xml = xmlFromBlock (data, size);
    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;

    bool hadLowProtect = false;
    for (auto* child : xml->getChildIterator())
        hadLowProtect = hadLowProtect || child->getStringAttribute ("id") == "low_protect";

    // A value that is not a finite number would reach the engine as NaN: such an
    // entry keeps the parameter's current value. A good one is written back in the
    // framework's own form, so the value it reads is the value read here.
    for (auto* child : xml->getChildIterator())
    {
        if (! child->hasAttribute ("value"))
            continue;
        if (const auto value = dravik::readFiniteNumber (child->getStringAttribute ("value")))
            child->setAttribute ("value", juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, *value));
        else if (auto* parameter = apvts.getParameter (child->getStringAttribute ("id")))
            child->setAttribute ("value", parameter->convertFrom0to1 (parameter->getValue()));
        else
            child->removeAttribute ("value");
    }

    apvts.replaceState (juce::ValueTree::fromXml (*xml));

    if (! hadLowProtect)
        if (auto* lowProtect = apvts.getParameter ("low_protect"))
            lowProtect->setValueNotifyingHost (lowProtect->convertTo0to1 (lowProtectDefaultHz));

    const auto& root = apvts.state;
    uiW.store (clampedInt (root.getProperty ("uiW", 1000), 750, 2000));
    uiH.store (clampedInt (root.getProperty ("uiH", 560), 420, 1120));
    if (root.hasProperty ("uiW"))
        uiSizeKnown.store (true);

    setCurrentPreset (root.getProperty ("presetFolder", juce::String()).toString(),
                      root.getProperty ("presetName", juce::String()).toString());
    editState.restore (root.getProperty ("ab", juce::String()).toString());

    triggerAsyncUpdate();
}
} // namespace reso
