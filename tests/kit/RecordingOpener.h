#pragma once

#include "OpenLink.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
// Swaps the link opener for one that only records, so no test starts a process.
class RecordingOpener : public ::testing::Test
{
protected:
    RecordingOpener()
    {
        family::detail::opener = { [this] (const juce::File& file)
                                   {
                                       files.add (file.getFullPathName());
                                       return true;
                                   },
                                   [this] (const juce::String& url)
                                   {
                                       urls.add (url);
                                       return true;
                                   } };
    }

    ~RecordingOpener() override { family::detail::opener = family::platformOpener(); }

    juce::StringArray files;
    juce::StringArray urls;
};
} // namespace dravik::ui
