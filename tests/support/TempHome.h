#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace kirne::test
{
// Points HOME at a fresh temporary folder for the life of the object, so the
// support folder and everything in it lie outside the real user's files. The
// name is unique, so test processes started together never share a folder.
class TempHome
{
public:
    TempHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("kirne-home-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        if (const char* home = std::getenv ("HOME"))
            previous = home;
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TempHome()
    {
        if (previous.isNotEmpty())
            ::setenv ("HOME", previous.toRawUTF8(), 1);
        else
            ::unsetenv ("HOME");
        folder.deleteRecursively();
    }

    const juce::File& path() const { return folder; }

private:
    juce::File folder;
    juce::String previous;
};
} // namespace kirne::test
