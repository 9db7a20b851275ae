#include "PluginProcessor.h"

#include "BootLog.h"
#include "ParamIndex.h"
#include "Parameters.h"

#include <cmath>

namespace reso
{
ViziVidudodiv::ViziVidudodiv()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "ZUVA", createLayout()),
      presetBank (PresetBank::defaultRoot()),
      editState (apvts)
{
    writeBootOnce();

    for (int i = 0; i < param::count; ++i)
    {
        rawParams[(size_t) i] = apvts.getRawParameterValue (param::idAt (i));
        jassert (rawParams[(size_t) i] != nullptr);
        lastFiniteRaw[(size_t) i] = rawParams[(size_t) i]->load();
    }

    for (int e = 0; e < 3; ++e)
        for (int ch = 0; ch < 2; ++ch)
            hookContexts[e][ch] = { this, e, ch, 0 };

    apvts.getParameter ("quality")->addListener (this);
    applyDefaultPreset();
}

ViziVidudodiv::~ViziVidudodiv()
{
    apvts.getParameter ("quality")->removeListener (this);
    cancelPendingUpdate();
    // The parameter state's timer, the latency update and the edit state's notices
    // run on the message thread: the hold waits for one already running, and on
    // the message thread itself it is free. A host can free the plug-in while its
    // message loop is stopped or stuck; then the hold gives up rather than hang the
    // host, after a deadline long enough for any callback of ours to end.
    teardownHold.emplace (5000);
    clearHooks();
}

void ViziVidudodiv::clearHooks()
{
    for (auto& engine : engines)
        for (int ch = 0; ch < engine.channelCount; ++ch)
        {
            engine.engines[(size_t) ch].hook = nullptr;
            engine.engines[(size_t) ch].hookContext = nullptr;
        }
}

void ViziVidudodiv::applyDefaultPreset()
{
    std::vector<PresetValue> values;
    if (! presetBank.readDefault (values))
        return;

    // No gestures: a new instance starting from the default preset is not an edit.
    for (const auto& value : values)
        if (auto* parameter = apvts.getParameter (value.id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value.v));
}

namespace
{
// The index of a quality choice from its plain value.
int qualityChoice (float plain)
{
    return juce::jlimit (0, 2, (int) std::lround (plain));
}
} // namespace

int ViziVidudodiv::qualityIndex() const
{
    return qualityChoice (rawParams[param::quality]->load (std::memory_order_relaxed));
}

// The parameter's own value: the parameter state hears of a change after this
// processor does, so its raw copy can still hold the old one.
int ViziVidudodiv::reportedQualityIndex() const
{
    const auto* quality = apvts.getParameter ("quality");
    return qualityChoice (quality->convertFrom0to1 (quality->getValue()));
}

// The LV2 wrapper writes the host's enabled port into the bypass parameter on
// every block, and reads an unconnected port as enabled, which would undo the
// user's own "bypass" at once. There the parameter stays the user's; the host's
// bypass then comes as processBlockBypassed.
juce::AudioProcessorParameter* ViziVidudodiv::getBypassParameter() const
{
    if (wrapperType == wrapperType_LV2)
        return nullptr;
    return apvts.getParameter ("bypass");
}

bool ViziVidudodiv::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return layouts.getMainInputChannelSet() == out
        && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

void ViziVidudodiv::parameterValueChanged (int, float)
{
    triggerAsyncUpdate();
}

void ViziVidudodiv::handleAsyncUpdate()
{
    const int latency = qualityFft[reportedQualityIndex()];
    if (latency != reportedLatency.load())
    {
        reportedLatency.store (latency);
        setLatencySamples (latency);
    }
}
} // namespace reso

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new reso::ViziVidudodiv();
}
