#pragma once

#include "CommandLine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kirne::host
{
class LayoutSource;

// One loaded plug-in: the processor in this process, or the built VST3 or LV2
// bundle through the framework's own plug-in hosting. Parameters are addressed by
// their identifiers and plain values in every case.
class PluginSession
{
public:
    ~PluginSession();

    // Null with error set when the plug-in cannot be loaded.
    static std::unique_ptr<PluginSession> open (const juce::String& format, const juce::File& bundle,
                                                juce::String& error);

    juce::AudioProcessor& processor() { return *instance; }

    // The loaded plug-in's parameter with one of our identifiers, or null.
    juce::AudioProcessorParameter* parameter (const juce::String& id);

    // Each returns an empty text on success, else the error.
    juce::String setParameter (const juce::String& id, const juce::String& valueText);
    juce::String loadPreset (const juce::String& folder, const juce::String& name);
    juce::String saveState (const juce::File& file);
    juce::String restoreState (const juce::File& file);

    // "identifier  name  text" for every parameter, in the plug-in's own order.
    juce::StringArray describeParameters();

    // Lets parameter changes travel to a hosted plug-in and its latency come back.
    void settle();

private:
    PluginSession() = default;
    bool mapParameters (juce::String& error);
    juce::AudioProcessorParameter* hostParameter (const juce::String& id, juce::RangedAudioParameter*& reference);

    std::unique_ptr<juce::AudioProcessor> instance; // the one audio goes through
    std::unique_ptr<LayoutSource> layoutSource;      // ids, ranges and presets of a hosted plug-in
    juce::AudioProcessor* reference = nullptr;       // our parameters: the instance in process, else layoutSource
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    std::vector<juce::AudioProcessorParameter*> mapped; // hosted parameter of each of ours; empty in process
};
} // namespace kirne::host
