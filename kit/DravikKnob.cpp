/*
 * Formats a knob's current value as the short text shown in its centre, choosing the format by the
 * knob's kind.
 */
#include "DravikKnob.h"

namespace dravik::ui
{
DravikKnob::DravikKnob() = default;

DravikKnob::~DravikKnob() = default;

juce::String DravikKnob::centreText()
{
    const auto v = getValue();

    switch (kind)
    {
        case percent:
            // A 0…1 range shows as 0…100.
            return juce::String (juce::roundToInt (getMaximum() <= 1.5 ? v * 100.0 : v)) + "%";

        case decibels:
            return juce::String (v, 1) + (unit ? " dB" : "");

        case frequency:
            // 440.4 shows as 440 and 1234 as 1.2k.
            return v < 1000.0 ? juce::String (juce::roundToInt (v)) : juce::String (v / 1000.0, 1) + "k";

        default:
            return getTextFromValue (v);
    }
}
} // namespace dravik::ui
