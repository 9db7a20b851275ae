#include "PlainEditor.h"
#include "PluginProcessor.h"
#include "RureRuvodu.h"

namespace reso
{
juce::AudioProcessorEditor* ViziVidudodiv::createEditor()
{
    // Every host gets a window to hold; the full one's first typeface would have
    // the framework read unchecked paths.
    if (! dravik::frameworkLookupsAreSafe())
        return new PlainEditor (*this);
    return new RureRuvodu (*this);
}
} // namespace reso
