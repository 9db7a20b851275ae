/*
 * Loads and saves whole WAV files for the host. Reading takes the file's bytes from
 * readRegularFile, which is given the size limit, and passes them to decodeWav; writing fills a
 * temporary file that takes the target's name only once it is complete.
 */
#include "AudioFile.h"

#include "RegularFile.h"
#include "WavDecoder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>

namespace kirne::host
{
juce::String readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate)
{
    juce::MemoryBlock bytes;
    if (auto error = readRegularFile (file, "input file", maxWavFileBytes, bytes); error.isNotEmpty())
        return error;
    if (auto error = decodeWav (bytes.getData(), bytes.getSize(), buffer, sampleRate); error.isNotEmpty())
        return "cannot read " + file.getFullPathName() + ": " + error;
    return {};
}

juce::String writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // The destructor deletes whatever is still at the temporary name, so an early return leaves no
    // partial file behind.
    juce::TemporaryFile temporary (file);
    {
        // The writer is destroyed at the end of this block, which finishes the WAV header and
        // closes the stream; the rename has to come after that.
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            return "cannot write " + file.getFullPathName();

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
        // Without a writer the stream still belongs to the unique_ptr, so the release has to wait
        // until after this check.
        if (writer == nullptr)
            return "cannot write " + file.getFullPathName() + " as WAV";
        stream.release(); // the writer owns it now

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
            return "cannot write the samples of " + file.getFullPathName();
    }

    // A plain rename: it replaces a file in one step and never a directory.
    if (std::rename (temporary.getFile().getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
        return "cannot replace " + file.getFullPathName();
    return {};
}
} // namespace kirne::host
