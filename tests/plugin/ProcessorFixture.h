#pragma once

#include "ParamIndex.h"
#include "Parameters.h"
#include "PluginProcessor.h"
#include "RunLoopUntil.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kirne::test
{
// A processor in a temporary HOME, so the preset bank and the start-up log stay
// out of the real user's folders.
class ProcessorFixture : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& param (const char* id) { return *proc->apvts.getParameter (id); }

    void setPlain (reso::ViziVidudodiv& p, const char* id, float value)
    {
        auto& parameter = *p.apvts.getParameter (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }
    void setPlain (const char* id, float value) { setPlain (*proc, id, value); }

    float plain (const char* id) { return param (id).convertFrom0to1 (param (id).getValue()); }

    void prepare (int channels = 2, double rate = 48000.0, int block = 1024)
    {
        proc->setPlayConfigDetails (channels, channels, rate, block);
        proc->prepareToPlay (rate, block);
    }

    // Deterministic noise with a ringing tone, loud enough for the engine to cut.
    static juce::AudioBuffer<float> signal (int channels, int samples, unsigned seed = 7)
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        juce::Random random ((juce::int64) seed);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (ch, i, 0.2f * (random.nextFloat() * 2.0f - 1.0f)
                                             + 0.5f * std::sin (0.0785f * (float) i * (float) (ch + 1)));
        return buffer;
    }

    static void pump (int ms = 50) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
    std::unique_ptr<reso::ViziVidudodiv> proc = std::make_unique<reso::ViziVidudodiv>();
};
} // namespace kirne::test
