#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace reso::ui
{
// What a panel hands to the kit's value entry: one host parameter, the range
// and unit label typed text is read against, optional conversion hooks, and
// the component that owns the target.
struct EntryParam
{
    EntryParam() = default;
    EntryParam (EntryParam&& other);
    EntryParam& operator= (EntryParam&& other);
    EntryParam (const EntryParam&) = delete;
    EntryParam& operator= (const EntryParam&) = delete;
    ~EntryParam();

    // Hands the committed `value` to the host as one gesture, later, on the
    // message thread, and only while the owner still exists.
    void endChangeGesture();

    juce::RangedAudioParameter* parameter = nullptr;
    juce::NormalisableRange<float> range;
    juce::String label;
    std::function<float (float)> toNormalised;
    std::function<juce::String()> displayText;
    juce::WeakReference<juce::Component> owner;
    float value = 0.0f;
};

EntryParam plainEntry (juce::RangedAudioParameter* p, const juce::String& label, juce::Component& owner);
} // namespace reso::ui
