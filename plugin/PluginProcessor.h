#pragma once

#include "DisplayTap.h"
#include "EditState.h"
#include "MessageThreadHold.h"
#include "ParamIndex.h"
#include "PresetBank.h"
#include "ProcessPaths.h"
#include "StereoEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <optional>
#include <utility>

namespace reso
{
// The audio processor the host talks to. Three stereo engines, one per quality;
// a quality change warms the new engine on a copy of the input and crossfades to it.
class ViziVidudodiv : public juce::AudioProcessor,
                      private juce::AsyncUpdater,
                      private juce::AudioProcessorParameter::Listener
{
    // Declared first, so let go of last: a host may free the plug-in on a thread of
    // its own, and then the destructor holds the message thread off until every
    // member that thread reaches (parameter state, edit state) is gone.
    std::optional<MessageThreadHold> teardownHold;

public:
    // The context each channel engine hands to frameHook.
    struct HookContext
    {
        ViziVidudodiv* owner = nullptr;
        int engine = 0;
        int channel = 0;
        int counter = 0; // frames since the last publication
    };

    static constexpr int chunkSize = 1024;

    ViziVidudodiv();
    ~ViziVidudodiv() override;

    // The 35 parameters in host order.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    const juce::String getName() const override { return "Dravik KIRNE"; }
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { render (buffer, false); }
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { render (buffer, true); }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    void reset() override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    // Always a window, as hosts open one whatever this says (an LV2 bundle declares
    // its UI up front); where the framework's font lookup would read unchecked
    // paths it is the plain one, without text.
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // VST3 hosts and validators reject a program without a name.
    const juce::String getProgramName (int) override { return "INIT"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int size) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void render (juce::AudioBuffer<float>& buffer, bool forceBypass);
    void renderChunk (float* left, float* right, int n, const vesk::StereoParams& params);
    vesk::StereoParams currentParams (bool forceBypass) const;

    static void frameHook (const vesk::FrameReport& report, void* context);
    bool readTap (int tap, float* spectrum, float* gain, int& binsOut, float& sampleRateOut, float& windowGainDbOut) const;

    std::vector<PresetValue> currentSoundValues() const;
    void loadPreset (int index);
    int currentPresetIndex() const;
    void stepPreset (int direction);
    bool saveCurrentAsUser (const juce::String& name, bool overwrite);
    bool deleteCurrentUser();
    bool isUsingUserPreset (juce::String* nameOut) const;
    bool setCurrentAsDefault();
    juce::String presetLabel() const;

    juce::AudioProcessorValueTreeState apvts;
    std::array<vesk::StereoEngine, 3> engines;
    DisplayTap taps[3][2];
    HookContext hookContexts[3][2];
    std::atomic<int> tapEngine { 1 };
    std::atomic<int> openEditorCount { 0 };
    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<int> reportedLatency { 2048 };
    int tapDecimation[3] = { 3, 3, 3 };
    bool prepared = false;
    int numChannels = 2;
    int switchState = 0; // 0 idle, 1 warming, 2 fading
    int activeEngine = 1;
    int targetEngine = 1;
    int warmRemaining = 0;
    int fadePos = 0;
    int fadeLength = 2048;
    float scratchL[chunkSize] {};
    float scratchR[chunkSize] {};
    std::array<std::atomic<float>*, param::count> rawParams {}; // in layout order
    mutable std::array<float, param::count> lastFiniteRaw {};   // read by currentParams alone
    std::atomic<int> uiW { 1000 };
    std::atomic<int> uiH { 560 };
    std::atomic<bool> uiSizeKnown { false };
    juce::String presetFolder;
    juce::String presetName;
    juce::File presetFile; // the user file loaded last, if any
    PresetBank presetBank;
    EditState editState;

private:
    // The current preset's folder, name and file, always read and written together under
    // presetLock: the host saves and restores them on a thread of its own.
    std::pair<juce::String, juce::String> currentPreset() const;
    void setCurrentPreset (const juce::String& folder, const juce::String& name, const juce::File& file = {});

    juce::File currentUserFile() const;
    void applyDefaultPreset();
    void applyPresetValues (const std::vector<PresetValue>& values);
    int qualityIndex() const;          // the raw value, for the audio road
    int reportedQualityIndex() const;  // the parameter's own value, for the latency
    void clearHooks();
    void publish (const HookContext& context, const vesk::FrameReport& report);

    void handleAsyncUpdate() override;
    void parameterValueChanged (int index, float value) override;
    void parameterGestureChanged (int, bool) override {}

    mutable juce::CriticalSection presetLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViziVidudodiv)
};
} // namespace reso

// The framework's factory entry.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
