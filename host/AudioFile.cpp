#include "AudioFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace kirne::host
{
juce::String readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate)
{
    if (! file.existsAsFile())
        return "input file not found: " + file.getFullPathName();

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return "cannot read " + file.getFullPathName() + " as a WAV file";

    if (reader->numChannels < 1 || reader->numChannels > 2)
        return "unsupported channel count " + juce::String (reader->numChannels) + " in " + file.getFullPathName()
             + " (the plug-in takes mono or stereo)";
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
        return file.getFullPathName() + " is too long";

    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    if (! reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true))
        return "cannot read the samples of " + file.getFullPathName();

    sampleRate = reader->sampleRate;
    return {};
}

juce::String writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    juce::TemporaryFile temporary (file);
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            return "cannot write " + file.getFullPathName();

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
        if (writer == nullptr)
            return "cannot write " + file.getFullPathName() + " as WAV";
        stream.release(); // the writer owns it now

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
            return "cannot write the samples of " + file.getFullPathName();
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return "cannot replace " + file.getFullPathName();
    return {};
}
} // namespace kirne::host
