#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace reso
{
// The audio processor the host talks to.
class ViziVidudodiv : public juce::AudioProcessor
{
public:
    // The 35 parameters in host order.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();
};
} // namespace reso
