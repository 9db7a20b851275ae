#include "PluginProcessor.h"

namespace reso
{
// Builds that never show the plug-in's own window (the processor's tests, the
// stand-in host, the fuzzers and benchmarks) link this factory instead of the
// editor's, so they do not compile the whole editor with them.
juce::AudioProcessorEditor* ViziVidudodiv::createEditor()
{
    if (! hasEditor())
        return nullptr;
    return new juce::GenericAudioProcessorEditor (*this);
}
} // namespace reso
