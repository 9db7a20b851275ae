/*
 * Times the same second of test audio through the whole processor and through a stereo engine
 * alone, so the difference shows what the processor adds. Each iteration plays all the blocks in
 * order, and the processor or engine keeps its state from one iteration to the next. The benchmark
 * argument picks the quality in both cases, and both end in one shared report.
 */
#include "Parameters.h"
#include "PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

// Cost of one second of stereo audio at 48 kHz, in host blocks of 512 samples,
// through the processor's processBlock and through a bare stereo engine.
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;
// 48000 / 512 is 93.75, rounded up to whole blocks.
constexpr int blocksPerSecond = 94; // 48128 samples

juce::AudioBuffer<float> testAudio()
{
    // Holds a whole number of blocks, so the last copy, from 47616, ends exactly at 48128.
    juce::AudioBuffer<float> audio (2, block * blocksPerSecond);
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-0.2f, 0.2f);
    // Both channels share the sines, near 400 Hz and 2.4 kHz, but draw different noise from the
    // one generator.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, noise (random) + 0.3f * std::sin (0.0523f * (float) i) + 0.2f * std::sin (0.31f * (float) i));
    return audio;
}

// The processor writes its start-up line into the support folder: keep it out of the user's.
void useTemporaryHome()
{
    // A static initialiser runs once per process, so later calls keep the same folder and HOME.
    static const auto home = [] {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kirne-bench", "", false);
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        return folder;
    }();
    juce::ignoreUnused (home);
}

void report (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * block * blocksPerSecond);
    // The counter comes out as CPU seconds per iteration divided by this value, about 0.01003. An
    // iteration of 10 ms thus reads as about 1 %.
    state.counters["cpu_%"] = benchmark::Counter (block * blocksPerSecond / rate / 100.0,
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PluginSecond (benchmark::State& state)
{
    useTemporaryHome();
    juce::ScopedJuceInitialiser_GUI framework;
    reso::ViziVidudodiv proc;
    auto& quality = *proc.apvts.getParameter ("quality");
    // The host-facing setter takes 0 to 1, so the plain argument 0, 1 or 2 is converted first.
    quality.setValueNotifyingHost (quality.convertTo0to1 ((float) state.range (0)));
    proc.setPlayConfigDetails (2, 2, rate, block);
    proc.prepareToPlay (rate, block);

    const auto audio = testAudio();
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    for (auto _ : state)
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            // Processing overwrites the buffer in place, so each block is copied afresh from the
            // untouched source; the copy is part of the timing.
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, audio, ch, b * block, block);
            proc.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    report (state);
}

void BM_EngineSecond (benchmark::State& state)
{
    useTemporaryHome();
    juce::ScopedJuceInitialiser_GUI framework;
    reso::ViziVidudodiv proc; // only for the same parameters the processor hands its engines
    const auto params = proc.currentParams (false);

    vesk::StereoEngine engine;
    vesk::Tuning tuning;
    // The argument indexes the table directly, so the range registered below must stay within it.
    tuning.fftSize = reso::qualityFft[state.range (0)];
    engine.setParams (params);
    engine.prepare (rate, tuning, 2);
    engine.setParams (params);

    const auto audio = testAudio();
    juce::AudioBuffer<float> buffer (2, block);
    for (auto _ : state)
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, audio, ch, b * block, block);
            // Set again for each block, so its cost counts in the timing.
            engine.setParams (params);
            engine.process (buffer.getWritePointer (0), buffer.getWritePointer (1), block);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    report (state);
}
} // namespace

BENCHMARK (BM_EngineSecond)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PluginSecond)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
