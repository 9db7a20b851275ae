#pragma once

#include "HostScaledSize.h"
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
    void resized() override;
    void setScaleFactor (float newScale) override;
    void parentSizeChanged() override;
    void parentHierarchyChanged() override;

private:
    int width; // the one size this window has, whatever the host's scale
    HostScaledSize hostScaledSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlainEditor)
};
} // namespace reso
