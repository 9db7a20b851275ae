#pragma once

#include "PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace reso
{
// The window offered where the framework's font lookup would read unchecked
// paths (see frameworkLookupsAreSafe): a panel with a sign, at the size the full
// editor would open at, that makes no font or typeface at all, since the
// framework scans the font folders the first time any typeface is made.
class PlainEditor final : public juce::AudioProcessorEditor
{
public:
    explicit PlainEditor (ViziVidudodiv& processor);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlainEditor)
};
} // namespace reso
