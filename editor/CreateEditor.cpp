#include "PluginProcessor.h"
#include "RureRuvodu.h"

namespace reso
{
juce::AudioProcessorEditor* ViziVidudodiv::createEditor()
{
    if (! hasEditor())
        return nullptr;
    return new RureRuvodu (*this);
}
} // namespace reso
