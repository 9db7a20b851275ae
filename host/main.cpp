/*
 * Runs one plug-in from the command line and exits with 0 on success, 1 when a step of the run
 * fails and 2 when the arguments or the environment are refused. After those checks run() opens a
 * session, applies state, preset and single settings, and prepares the processor. The render and
 * demo commands then pass a whole buffer through it and write a WAV. Errors travel as text, and an
 * empty text means success.
 */
#include "AudioFile.h"
#include "CommandLine.h"
#include "DemoSignal.h"
#include "FilePaths.h"
#include "HostEnvironment.h"
#include "PluginSession.h"
#include "Renderer.h"

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "kirne-host: " << message << std::endl;
    return 1;
}

// A positive figure means the output is quieter: a band at -20 dB before and -26 dB after prints
// 6.0.
void printResonances (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, double sampleRate)
{
    using namespace kirne::host;
    const std::vector<float> bands (demoResonancesHz.begin(), demoResonancesHz.end());
    // The first second is left out: the engine settles on the resonances there.
    const auto before = bandLevelsDb (input, sampleRate, bands, 1.0);
    const auto after = bandLevelsDb (output, sampleRate, bands, 1.0);
    for (size_t i = 0; i < bands.size(); ++i)
        std::cout << "resonance at " << juce::String (bands[i], 0) << " Hz: lowered by "
                  << juce::String (before[i] - after[i], 1) << " dB\n";
}

int run (const kirne::host::HostOptions& options)
{
    using namespace kirne::host;

    juce::String error;
    if (error = checkFilePaths (options); error.isNotEmpty())
        return fail (error);

    // The input is read before the plug-in is loaded, so a bad file fails at once.
    juce::AudioBuffer<float> input;
    // Stays as it is for demo, which makes, renders and writes its signal at this rate.
    double sampleRate = 48000.0;
    if (options.command == "render")
        if (error = readWav (options.input, input, sampleRate); error.isNotEmpty())
            return fail (error);

    auto session = PluginSession::open (options.format, options.plugin, error);
    if (session == nullptr)
        return fail (error);

    if (options.stateIn != juce::File())
        if (error = session->restoreState (options.stateIn); error.isNotEmpty())
            return fail (error);

    if (options.presetName.isNotEmpty())
        if (error = session->loadPreset (options.presetFolder, options.presetName); error.isNotEmpty())
            return fail (error);

    // Applied last, so a single setting wins over the same parameter in the state or the preset.
    for (const auto& [id, value] : options.settings)
        if (error = session->setParameter (id, value); error.isNotEmpty())
            return fail (error);

    session->settle();
    auto& processor = session->processor();

    if (options.command == "render" || options.command == "demo")
    {
        if (options.command == "demo")
        {
            // For demo the input path is a destination: the generated signal is written there and
            // nothing is read from it.
            input = demoSignal (sampleRate);
            if (error = writeWav (options.input, input, sampleRate); error.isNotEmpty())
                return fail (error);
        }

        if (error = preparePlugin (processor, input.getNumChannels(), sampleRate, options.blockSize); error.isNotEmpty())
            return fail (error);
        session->settle();

        juce::AudioBuffer<float> output;
        renderPrepared (processor, input, options.blockSize, output);
        processor.releaseResources();

        if (error = writeWav (options.output, output, sampleRate); error.isNotEmpty())
            return fail (error);
        std::cout << "input:  " << options.input.getFullPathName() << "\n"
                  << "output: " << options.output.getFullPathName() << " (" << output.getNumSamples() << " samples, "
                  << output.getNumChannels() << " channels, " << sampleRate << " Hz)\n";

        if (options.command == "demo")
            printResonances (input, output, sampleRate);
    }
    else
    {
        // With no input to take a layout from, the plug-in is prepared for two channels at 48000
        // Hz.
        if (error = preparePlugin (processor, 2, 48000.0, options.blockSize); error.isNotEmpty())
            return fail (error);
        session->settle();
        settledLatency (processor, 2, options.blockSize);
        if (options.command == "params")
            for (const auto& line : session->describeParameters())
                std::cout << line << "\n";
        processor.releaseResources();
    }

    std::cout << "latency: " << processor.getLatencySamples() << " samples" << std::endl;

    // Saved after any audio pass, so the file holds the state the run left behind. A failure here
    // returns 1 although the output WAV is already written.
    if (options.stateOut != juce::File())
        if (error = session->saveState (options.stateOut); error.isNotEmpty())
            return fail (error);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Declared first and so destroyed last, after run() has let go of its session.
    juce::ScopedJuceInitialiser_GUI framework;

    const auto parsed = kirne::host::parseCommandLine (argc - 1, argv + 1);
    if (parsed.helpWanted)
    {
        std::cout << kirne::host::usage();
        return 0;
    }
    if (parsed.error.isNotEmpty())
    {
        std::cerr << parsed.error << std::endl;
        return 2;
    }
    // Before anything builds a processor or loads a plug-in.
    if (const auto refused = kirne::host::environmentError (parsed.options); refused.isNotEmpty())
    {
        std::cerr << "kirne-host: " << refused << std::endl;
        return 2;
    }
    // A note is no refusal: it goes to the error stream, apart from the results, and the run goes
    // on.
    if (const auto note = kirne::host::environmentNote(); note.isNotEmpty())
        std::cerr << "kirne-host: " << note << std::endl;
    return run (parsed.options);
}
