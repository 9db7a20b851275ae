#include "PluginProcessor.h"

#include "Parameters.h"

#include <cmath>

namespace reso
{
namespace
{
// Reads a whole number from the restored tree; text that is not a number reads as
// 0. Parsed as a double so that an absurdly long number clamps instead of overflowing.
int clampedInt (const juce::var& value, int lo, int hi)
{
    const double parsed = value.toString().getDoubleValue();
    if (! std::isfinite (parsed))
        return parsed > 0.0 ? hi : lo;
    return (int) juce::jlimit ((double) lo, (double) hi, std::trunc (parsed));
}

bool hasFiniteValue (const juce::XmlElement& entry)
{
    return std::isfinite (entry.getDoubleAttribute ("value"));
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
    // The framework's reader parses a cut-off block as far as it goes; a block
    // shorter than the length it records is damaged and ignored whole.
    if (size < 8 || 8 + (juce::int64) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)) > size)
        return;

    auto xml = getXmlFromBinary (data, size);
    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;

    bool hadLowProtect = false;
    for (auto* child : xml->getChildIterator())
        hadLowProtect = hadLowProtect || child->getStringAttribute ("id") == "low_protect";

    // A value that is not a finite number would reach the engine as NaN: such an
    // entry keeps the parameter's current value.
    for (auto* child : xml->getChildIterator())
        if (child->hasAttribute ("value") && ! hasFiniteValue (*child))
            if (auto* parameter = apvts.getParameter (child->getStringAttribute ("id")))
                child->setAttribute ("value", parameter->convertFrom0to1 (parameter->getValue()));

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
