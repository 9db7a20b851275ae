/*
 * Names the band parameters and lists the identifiers that presets store.
 */
#include "Parameters.h"

namespace reso
{
juce::String bandId (int band, const char* key)
{
    return "b" + juce::String (band + 1) + "_" + key;
}

const std::vector<juce::String>& soundParamIds()
{
    // Built once, on the first call, so the returned reference stays valid: nine general
    // parameters, five bands of four, then low_protect make 30.
    static const std::vector<juce::String> ids = [] {
        std::vector<juce::String> list { "depth", "sharpness", "selectivity", "attack", "release",
                                         "mode", "mix", "focus_low", "focus_high" };
        for (int band = 0; band < 5; ++band)
            for (const char* key : { "type", "freq", "gain", "q" })
                list.push_back (bandId (band, key));
        list.push_back ("low_protect");
        return list;
    }();
    return ids;
}
} // namespace reso
