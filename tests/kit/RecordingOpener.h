#pragma once

#include "OpenLink.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
// Swaps the link opener for one that only records, so no test starts a process.
// Tests choose which schemes are owned and whether opening and launching succeed.
class RecordingOpener : public ::testing::Test
{
protected:
    RecordingOpener()
    {
        // The braces fill the opener by position: file, URL, scheme query, application launch. The
        // lambdas hold this fixture's address, so they must not outlive it.
        family::detail::opener = { [this] (const juce::File& file)
                                   {
                                       files.add (file.getFullPathName());
                                       return true;
                                   },
                                   [this] (const juce::String& url)
                                   {
                                       urls.add (url);
                                       // Recorded before the answer is worked out, so a refused
                                       // URL still appears in the list.
                                       return ! failingUrls.contains (url);
                                   },
                                   [this] (const juce::String& scheme)
                                   {
                                       queries.add (scheme);
                                       return ownedSchemes.contains (scheme);
                                   },
                                   [this] (const juce::File& application)
                                   {
                                       launches.add (application.getFullPathName());
                                       return launchSucceeds;
                                   } };
    }

    // Without this, later tests would call lambdas whose fixture is gone.
    ~RecordingOpener() override { family::detail::opener = family::platformOpener(); }

    juce::StringArray files;
    juce::StringArray urls;
    juce::StringArray queries;
    juce::StringArray launches;
    juce::StringArray ownedSchemes;
    juce::StringArray failingUrls;
    bool launchSucceeds = true;
};
} // namespace dravik::ui
