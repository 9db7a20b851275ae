#pragma once

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kirne::test
{
// Interns URIs for a plug-in, as a host's urid:map and urid:unmap features do.
class UridMap
{
public:
    UridMap();
    UridMap (const UridMap&) = delete;
    UridMap& operator= (const UridMap&) = delete;

    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid);

    LV2_URID_Map mapFeature;
    LV2_URID_Unmap unmapFeature;

private:
    std::mutex lock;
    std::vector<std::unique_ptr<std::string>> uris;
};

// A plain LV2 host built on lilv: it loads one bundle, reads what the bundle declares,
// and runs one instance of the plug-in in fixed stereo blocks, sending parameter
// changes through the control atom port as patch:Set messages.
class Lv2Host
{
public:
    struct ScalePoint
    {
        std::string label;
        float value = 0.0f;
    };

    struct Parameter
    {
        std::string uri;
        float minimum = 0.0f;
        float maximum = 0.0f;
        float defaultValue = 0.0f;
        bool toggled = false;
        std::vector<ScalePoint> points; // in order of value
    };

    Lv2Host (const std::string& bundleFolder, const std::string& pluginUri);
    ~Lv2Host();
    Lv2Host (const Lv2Host&) = delete;
    Lv2Host& operator= (const Lv2Host&) = delete;

    // Empty when the bundle and its plug-in were found.
    const std::string& loadError() const { return error; }

    // Every parameter the plug-in declares as an enumeration.
    std::vector<Parameter> enumeratedParameters() const;
    // The maintainer's home page and mailbox as the bundle gives them; empty if absent.
    std::string makerHomepage() const;
    std::string makerMailbox() const;

    // Empty on success.
    std::string instantiate (double sampleRate);
    // Queued for the next block.
    void setParameter (const std::string& uri, float value);
    void runBlocks (int count);
    // The input every later block carries, from the sample's index in the
    // whole run; silence until it is set.
    void setInput (std::function<float (long long sample)> signal);
    int latency() const { return (int) latencyOut; }
    // The text the plug-in stores through the state interface; empty if it stores none.
    std::string savedState();

    // The running instance as a UI's instance-access feature hands it over.
    void* instanceHandle() const { return lilv_instance_get_handle (instance); }
    // The URI and the binary's file of the plug-in's first UI; both empty when it declares none.
    std::pair<std::string, std::string> firstUi() const;
    UridMap& uridMap() { return urids; }

    static constexpr int blockSize = 512;

private:
    void writeInputSequence();

    UridMap urids;
    std::string error;
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;

    int32_t maxBlock = blockSize;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature {}, unmapFeature {}, optionsFeature {}, boundedFeature {};
    std::vector<const LV2_Feature*> features;

    std::vector<std::vector<float>> audioIn, audioOut;
    std::function<float (long long)> inputSignal;
    long long played = 0;
    std::vector<float> controls;
    float latencyOut = 0.0f;
    std::vector<uint64_t> atomIn, atomOut;
    std::vector<std::pair<LV2_URID, float>> pending;
};
} // namespace kirne::test
