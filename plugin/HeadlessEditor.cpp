#include "PlainEditor.h"
#include "PluginProcessor.h"

namespace reso
{
// Builds that never show the plug-in's own window (the processor's tests, the
// stand-in host, the fuzzers and benchmarks) link this factory instead of the
// editor's, so they do not compile the whole editor with them. The generic
// editor draws text, so where that would read unchecked paths the plain one stands in.
juce::AudioProcessorEditor* ViziVidudodiv::createEditor()
{
    if (! dravik::frameworkLookupsAreSafe())
        return new PlainEditor (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}
} // namespace reso
