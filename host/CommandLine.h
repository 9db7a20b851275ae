#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace kirne::host
{
// What one run of the host program is asked to do.
struct HostOptions
{
    juce::String command;           // "params", "latency", "render" or "demo"
    juce::String format = "inproc"; // "inproc", "vst3" or "lv2"
    juce::File plugin;              // the bundle, for vst3 and lv2
    juce::File input, output;       // render only
    int blockSize = 512;
    std::vector<std::pair<juce::String, juce::String>> settings; // identifier, value text, in order given
    juce::String presetFolder, presetName;
    juce::File stateIn, stateOut;
};

struct ParsedCommandLine
{
    HostOptions options;
    juce::String error;      // empty when the command line was understood
    bool helpWanted = false; // the usage asked for: nothing else is done
};

ParsedCommandLine parseCommandLine (const juce::StringArray& args);

// The program's arguments as the system passes them (without the program's own
// name): each must be well-formed UTF-8, else the error names the first that is not.
ParsedCommandLine parseCommandLine (int count, const char* const* arguments);

juce::String usage();
} // namespace kirne::host
