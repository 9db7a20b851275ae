#pragma once

#include "CommandLine.h"

namespace kirne::host
{
// Empty when the process's environment lets the run go ahead, else the one line
// that refuses it: the framework's plug-in hosting reads HOME and TMPDIR (LV2, for
// ~/.lv2 and its temporary folder) or the working folder (VST3) itself, unchecked.
juce::String environmentError (const HostOptions& options);

// Empty, or the note that there is no support folder because the home is unusable:
// the run goes on with the factory presets and writes nothing there.
juce::String environmentNote();
} // namespace kirne::host
