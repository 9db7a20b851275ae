/*
 * Prepares a processor and runs audio through it block by block, without a sound device.
 * preparePlugin must succeed first, with the same channel count and block size, because the other
 * functions process at once with what was set up. Latency is removed by collecting more output
 * than there is input and copying from the latency onwards: with 100 samples in and a latency of
 * 20, samples 20 to 119 are the result.
 */
#include "Renderer.h"

namespace kirne::host
{
juce::String preparePlugin (juce::AudioProcessor& processor, int channels, double sampleRate, int blockSize)
{
    if (channels < 1 || channels > 2)
        return "unsupported channel count " + juce::String (channels) + " (the plug-in takes mono or stereo)";

    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    // The buses are set before prepareToPlay, so that the processor prepares for the channel count
    // it will be given.
    if (! processor.setBusesLayout (layout))
        return "the plug-in does not take " + set.getDescription() + " audio";

    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    return {};
}

void renderPrepared (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input, int blockSize,
                     juce::AudioBuffer<float>& output)
{
    const int channels = input.getNumChannels();
    const int length = input.getNumSamples();
    // The limit keeps a negative or huge report from moving the copy outside collected.
    const auto latency = [&processor] { return juce::jlimit (0, maxLatency, processor.getLatencySamples()); };

    // An LV2 plug-in reports its latency only from its first block on, so the
    // latency is read again after every block and the tail fed until it is covered.
    juce::AudioBuffer<float> collected (channels, length + maxLatency + blockSize);
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    int pos = 0;
    do
    {
        // The last block is full-sized too, with silence after the input's end, and blocks past
        // the end are wholly silent. Since the loop stops once length plus latency is reached, it
        // overshoots by less than one block, which is the blockSize added to collected.
        const int n = blockSize;
        block.clear();
        for (int ch = 0; ch < channels; ++ch)
            if (pos < length)
                block.copyFrom (ch, 0, input, ch, pos, juce::jmin (n, length - pos));

        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (block, midi);
        }
        midi.clear();

        for (int ch = 0; ch < channels; ++ch)
            collected.copyFrom (ch, pos, block, ch, 0, n);
        pos += n;
    } while (pos < length + latency());

    output.setSize (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        output.copyFrom (ch, 0, collected, ch, latency(), length);
}

int settledLatency (juce::AudioProcessor& processor, int channels, int blockSize)
{
    juce::AudioBuffer<float> silence (channels, blockSize);
    silence.clear();
    juce::MidiBuffer midi;
    const juce::ScopedLock lock (processor.getCallbackLock());
    // This moves the processor's internal state on by one block. The value returned is not limited
    // to maxLatency.
    processor.processBlock (silence, midi);
    return processor.getLatencySamples();
}
} // namespace kirne::host
