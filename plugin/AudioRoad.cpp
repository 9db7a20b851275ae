/*
 * Turns the raw parameter values into engine settings and runs the audio through one of three
 * engines that differ in FFT size. prepareToPlay readies all three and starts on the chosen
 * quality; until it has succeeded, render leaves the first two channels as they came. render reads
 * the parameters once per block and passes the audio in chunks to renderChunk, which carries out a
 * quality change: state 0 runs one engine, state 1 warms up a second one unheard, state 2 fades
 * over to it.
 */
#include "PluginProcessor.h"

#include "ParamIndex.h"
#include "ParamLimits.h"
#include "Parameters.h"

#include <algorithm>
#include <cmath>

namespace reso
{
namespace
{
// Rounds first and limits afterwards: 1.4 gives 1, while 2.6 rounds to 3 and comes back as 2.
// Callers pass values from the raw lambda, which replaces a NaN, as lround has no defined result
// for one.
int roundedChoice (float raw)
{
    return juce::jlimit (0, 2, (int) std::lround (raw));
}
} // namespace

vesk::StereoParams ViziVidudodiv::currentParams (bool forceBypass) const
{
    // A host can send NaN; the engine then gets the parameter's last finite value.
    const auto raw = [this] (int index) {
        const float value = rawParams[(size_t) index]->load (std::memory_order_relaxed);
        if (std::isfinite (value))
            lastFiniteRaw[(size_t) index] = value;
        return lastFiniteRaw[(size_t) index];
    };

    vesk::StereoParams p;
    p.depth = raw (param::depth);
    p.sharpness = raw (param::sharpness);
    p.selectivity = raw (param::selectivity);
    p.mix = raw (param::mix);
    p.bypass = forceBypass || raw (param::bypass) > 0.5f;
    p.delta = raw (param::delta) > 0.5f;

    const float lo = raw (param::focusLow);
    p.focusLowHz = lo > 20.02f ? lo : 0.0f;
    // The upper edge is held at least a tenth above the lower one: with lo at 1000 and the high
    // control at 500, hi becomes 1100. From 19980 Hz up the engine gets 0 instead.
    const float hi = std::max (1.1f * lo, raw (param::focusHigh));
    p.focusHighHz = hi < 19980.0f ? hi : 0.0f;

    p.hardMode = raw (param::mode) > 0.5f;

    // Snap to exactly 1 near the defaults so the engine takes its unscaled path.
    const float a = raw (param::attack);
    p.attackScale = std::abs (a - kAttackDefaultMs) < 0.01f ? 1.0f : a / kAttackDefaultMs;
    const float r = raw (param::release);
    p.releaseScale = std::abs (r - kReleaseDefaultMs) < 0.05f ? 1.0f : r / kReleaseDefaultMs;

    const float lowProtect = raw (param::lowProtect);
    p.lowProtectHz = lowProtect > 40.5f ? lowProtect : 0.0f;

    for (int n = 0; n < vesk::sensBandCount; ++n)
    {
        // Relies on four consecutive parameters per band in the order type, frequency, gain, Q;
        // band 2 starts at firstBand + 8.
        const int base = param::firstBand + 4 * n;
        auto& band = p.bands[n];
        band.type = roundedChoice (raw (base));
        band.freqHz = raw (base + 1);
        const float gain = raw (base + 2);
        band.gainDb = std::abs (gain) < 0.005f ? 0.0f : gain;
        band.q = raw (base + 3);
    }

    p.stereoMode = roundedChoice (raw (param::stereo));
    const float trimDb = raw (param::trim);
    p.trimDb = std::abs (trimDb) < 0.005f ? 0.0f : trimDb;
    return p;
}

void ViziVidudodiv::prepareToPlay (double newSampleRate, int)
{
    clearHooks();
    // Some hosts prepare with a rate of 0 while scanning: nothing runs until a usable one.
    prepared = false;
    // Leaving here keeps prepared false, so render and reset return early.
    if (! vesk::isUsableSampleRate (newSampleRate))
        return;

    sampleRate.store (newSampleRate);
    numChannels = getTotalNumInputChannels() >= 2 ? 2 : 1;

    for (int i = 0; i < 3; ++i)
    {
        auto& engine = engines[(size_t) i];
        vesk::Tuning tuning;
        tuning.fftSize = qualityFft[i];

        engine.setParams (currentParams (false));
        engine.prepare (newSampleRate, tuning, numChannels);
        engine.setParams (currentParams (false));

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& channel = engine.engines[(size_t) ch];
            auto& tap = taps[i][ch];
            // With no bins, readTap reports failure until the first frame has been published.
            tap.bins.store (0);
            tap.sampleRate.store ((float) newSampleRate);
            tap.windowGainDb.store (channel.windowGainDb);
            hookContexts[i][ch].counter = 0;
            channel.hook = &ViziVidudodiv::frameHook;
            channel.hookContext = &hookContexts[i][ch];
        }

        // About 60 publications a second whatever the rate and FFT size.
        const int hop = tuning.fftSize / tuning.overlap;
        // A hop of 256 at 48000 Hz gives 3.125, so every third frame is published, 62.5 a second.
        // The lower limit of 1 covers hops too long to reach 60.
        tapDecimation[i] = std::max (1, (int) std::lround (newSampleRate / (hop * 60.0)));
    }

    const int q = qualityIndex();
    switchState = 0;
    activeEngine = targetEngine = q;
    tapEngine.exchange (q);

    // From the same source as the latency update, so a prepare cannot put back
    // the latency of a quality the parameter has already left.
    const int latency = qualityFft[reportedQualityIndex()];
    reportedLatency.store (latency);
    setLatencySamples (latency);
    prepared = true;
}

void ViziVidudodiv::reset()
{
    if (! prepared)
        return;

    for (auto& engine : engines)
        engine.reset();

    switchState = 0;
    // The current quality is taken over at once, dropping a switch in progress, since after a
    // reset there is no running sound to fade from.
    const int q = qualityIndex();
    activeEngine = targetEngine = q;
    tapEngine.exchange (q);
}

void ViziVidudodiv::render (juce::AudioBuffer<float>& buffer, bool forceBypass)
{
    juce::ScopedNoDenormals noDenormals;

    const int channels = buffer.getNumChannels();
    const int n = buffer.getNumSamples();

    // Comes before the early return, so the extra channels are silent even while unprepared.
    for (int ch = 2; ch < channels; ++ch)
        buffer.clear (ch, 0, n);

    if (channels == 0 || n == 0 || ! prepared)
        return;

    const auto params = currentParams (forceBypass);

    float* left = buffer.getWritePointer (0);
    float* right = channels >= 2 && numChannels == 2 ? buffer.getWritePointer (1) : nullptr;

    // Chunks bound how many samples renderChunk copies to its scratch arrays, and let it look at
    // the quality again within a long block.
    for (int offset = 0; offset < n; offset += chunkSize)
    {
        const int length = std::min (chunkSize, n - offset);
        renderChunk (left + offset, right != nullptr ? right + offset : nullptr, length, params);
    }
}

void ViziVidudodiv::renderChunk (float* left, float* right, int n, const vesk::StereoParams& params)
{
    if (switchState == 0)
    {
        // The quality is looked at in state 0 alone, so a change made during a switch waits until
        // that switch has ended.
        const int k = qualityIndex();
        if (k == activeEngine)
        {
            auto& engine = engines[(size_t) k];
            engine.setParams (params);
            engine.process (left, right, n);
            return;
        }

        targetEngine = k;
        engines[(size_t) k].reset();
        switchState = 1;
        // Counted in samples: an FFT of 4096 gives 4608 before the fade may begin.
        warmRemaining = qualityFft[k] + 512;
        fadePos = 0;
    }

    // The engines work in place, so the input is saved for the target before the active engine
    // overwrites it.
    std::copy (left, left + n, scratchL);
    if (right != nullptr)
        std::copy (right, right + n, scratchR);

    auto& active = engines[(size_t) activeEngine];
    active.setParams (params);
    active.process (left, right, n);

    auto& target = engines[(size_t) targetEngine];
    target.setParams (params);
    target.process (scratchL, right != nullptr ? scratchR : nullptr, n);

    if (switchState == 1)
    {
        // The chunk that uses up the count still plays the active engine alone; the fade begins
        // with the next one.
        warmRemaining -= n;
        if (warmRemaining <= 0)
        {
            switchState = 2;
            fadePos = 0;
        }
        return;
    }

    constexpr float pi = 3.1415927f;
    for (int k = 0; k < n; ++k)
    {
        // Raised cosine from 0 to 1, passing 0.5 halfway. The min holds it at 1 when the fade ends
        // inside a chunk, where the cosine would otherwise turn back.
        const float g = (1.0f - std::cos (pi * (float) std::min (fadePos + k, fadeLength) / (float) fadeLength)) * 0.5f;
        left[k] = left[k] + (scratchL[k] - left[k]) * g;
        if (right != nullptr)
            right[k] = right[k] + (scratchR[k] - right[k]) * g;
    }
    fadePos += n;

    if (fadePos >= fadeLength)
    {
        // The display changes engine only now, together with the sound.
        activeEngine = targetEngine;
        tapEngine.exchange (targetEngine);
        switchState = 0;
    }
}
} // namespace reso
