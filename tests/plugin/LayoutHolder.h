#pragma once

#include "PluginProcessor.h"
#include "SilentProcessor.h"

namespace kirne::test
{
// A bare processor holding only the parameter layout, so tests see the
// parameters as a host does without the audio road behind them.
class LayoutHolder : public SilentProcessor
{
public:
    LayoutHolder() : tree (*this, nullptr, "ZUVA", reso::ViziVidudodiv::createLayout()) {}

    juce::AudioProcessorValueTreeState tree;
};
} // namespace kirne::test
