#pragma once

#include "TempHome.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

namespace kirne::test
{
// The host program run as a child process, in a temporary HOME.
class HostProgramTest : public ::testing::Test
{
protected:
    struct Run
    {
        int exitCode = -1;
        bool timedOut = false;
        juce::String output;
    };

    // A run that outlasts the time limit is killed and marked. The output holds the
    // streams asked for; one left out goes to /dev/null.
    Run run (const juce::StringArray& args, int timeLimitMs = 60000,
             int streams = juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr)
    {
        juce::StringArray command { KIRNE_HOST_PROGRAM };
        command.addArray (args);
        juce::ChildProcess child;
        Run result;
        if (! child.start (command, streams))
            return result;
        // The program writes far less than a pipe holds, so it never waits for the reader.
        if (! child.waitForProcessToFinish (timeLimitMs))
        {
            child.kill();
            result.timedOut = true;
            return result;
        }
        result.output = child.readAllProcessOutput();
        result.exitCode = (int) child.getExitCode();
        return result;
    }

    juce::File file (const char* name) { return home.path().getChildFile (name); }

    juce::File writeWav (const char* name, int channels, int samples)
    {
        const auto target = file (name);
        juce::AudioBuffer<float> buffer (channels, samples);
        juce::Random random (5);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (ch, i, 0.2f * (random.nextFloat() - 0.5f) + 0.3f * std::sin (0.05f * (float) i));

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (target.createOutputStream().release(), 48000.0, (unsigned int) channels, 32, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, samples);
        return target;
    }

    juce::AudioBuffer<float> readWav (const juce::File& source)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (source.createInputStream().release(), true));
        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        return buffer;
    }

    // The names of the files in the temporary HOME, to show that a failed run left
    // nothing. Hidden ones are left out: the plug-in keeps its log under .config.
    juce::StringArray filesInHome()
    {
        juce::StringArray names;
        for (const auto& f : home.path().findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
            if (const auto name = f.getRelativePathFrom (home.path()); ! name.startsWith ("."))
                names.add (name);
        names.sort (false);
        return names;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
};
} // namespace kirne::test
