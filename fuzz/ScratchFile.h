#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

// One file for a whole run, in a folder of this process's own that goes with it,
// in memory where the system has such a folder, so the writes' syncs cost nothing.
struct ScratchFile
{
    explicit ScratchFile(const char* name) : file(folder().getChildFile(name)) {}
    ~ScratchFile() { file.getParentDirectory().deleteRecursively(); }

    static juce::File folder()
    {
        const juce::File shm("/dev/shm");
        const auto base = shm.isDirectory() ? shm : juce::File::getSpecialLocation(juce::File::tempDirectory);
        return base.getChildFile("kirne-fuzz-" + juce::String(::getpid()));
    }

    juce::File file;
};
