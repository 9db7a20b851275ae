#include "PluginProcessor.h"
#include "RureRuvodu.h"

namespace reso
{
juce::AudioProcessorEditor* ViziVidudodiv::createEditor()
{
    return new RureRuvodu (*this);
}
} // namespace reso
