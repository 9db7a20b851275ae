#pragma once

#include "SilentProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace reso::ui
{
// What the host hears from a parameter: "begin", "set <normalised>", "end".
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override { events.push_back ("set " + juce::String (value, 4)); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    std::vector<juce::String> events;
};

// Float parameters on a silent processor, each heard by one gesture log.
class HostedParameters
{
public:
    ~HostedParameters()
    {
        for (auto* p : processor.getParameters())
            p->removeListener (&log);
    }

    // A parameter at its range start whose text is whatever `text` gives.
    juce::AudioParameterFloat* add (juce::NormalisableRange<float> range,
                                    std::function<juce::String (float, int)> text = {})
    {
        const auto id = "p" + juce::String (processor.getParameters().size());
        auto attributes = juce::AudioParameterFloatAttributes();

        if (text)
            attributes = attributes.withStringFromValueFunction (std::move (text));

        auto* p = new juce::AudioParameterFloat (juce::ParameterID { id, 1 }, id, range, range.start, attributes);
        processor.addParameter (p);
        p->addListener (&log);
        return p;
    }

    static void pump (int ms = 50) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    GestureLog log;
    kirne::test::SilentProcessor processor;
};
} // namespace reso::ui
