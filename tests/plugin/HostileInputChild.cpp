#include "PluginProcessor.h"

#include <cmath>
#include <iostream>

// A process that builds a processor the way a host does, from the user's preset
// folder and default preset, and with "state <file>" restores that block. It
// prints what the parent checks; a hang or a crash is the parent's failure.
int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    reso::ViziVidudodiv processor;

    if (argc == 3 && juce::String (argv[1]) == "state")
    {
        juce::MemoryBlock block;
        if (! juce::File (juce::String::fromUTF8 (argv[2])).loadFileAsData (block))
            return 2;
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    for (auto* parameter : processor.getParameters())
        if (! std::isfinite (parameter->getValue()) || parameter->getValue() < 0.0f || parameter->getValue() > 1.0f)
            return 3;

    const auto& bank = processor.presetBank;
    std::cout << "users=" << (bank.entries.size() - (size_t) bank.factoryCount)
              << " depth=" << juce::String (*processor.apvts.getRawParameterValue ("depth"), 3) << std::endl;
    return 0;
}
