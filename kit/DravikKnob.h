#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace dravik::ui
{
// A kit rotary slider that can show its value inside the knob.
class DravikKnob : public juce::Slider
{
public:
    DravikKnob();
    ~DravikKnob() override;

    // 1 percent, 2 decibels, 3 frequency; anything else uses the slider's own text.
    enum Kind
    {
        plain = 0,
        percent = 1,
        decibels = 2,
        frequency = 3
    };

    // Not const: the framework's value text is not.
    juce::String centreText();

    // How far the centre text has faded in, 0 to 1.
    float centreFade = 0.0f;
    int kind = plain;
    // Whether decibel values carry " dB".
    bool unit = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikKnob)
};
} // namespace dravik::ui
