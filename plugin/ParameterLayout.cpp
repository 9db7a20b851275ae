/*
 * Builds the parameter set that the processor's constructor hands to its parameter state. Small
 * helpers wrap JUCE's float, choice and switch parameters, and createLayout calls them in the
 * order of param::Index. The constructor finds its cached values through the identifiers in idAt,
 * so a parameter added here needs its place in both of those as well.
 */
#include "ParameterTexts.h"
#include "Parameters.h"
#include "PluginProcessor.h"
#include "Records.h"

#include <memory>

namespace reso
{
namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using ToText = juce::String (*) (float, int);
using FromText = float (*) (const juce::String&);

// Puts 1000 Hz at the middle of the 20 to 20000 Hz travel: (980 / 19980) ^ 0.2299 is 0.5.
constexpr float hzSkew = 0.22990455f;

// An interval of 0 leaves values unsnapped. A skew of 1 is linear; one below 1 gives the low end
// of the range more of the travel.
void addFloat (Layout& layout, const juce::String& id, int version, const juce::String& name,
               float min, float max, float skew, float def, ToText toText, FromText fromText)
{
    const auto attributes = juce::AudioParameterFloatAttributes()
                                .withStringFromValueFunction (toText)
                                .withValueFromStringFunction (fromText);
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, version }, name,
                                                             juce::NormalisableRange<float> (min, max, 0.0f, skew),
                                                             def, attributes));
}

void addChoice (Layout& layout, const juce::String& id, int version, const juce::String& name,
                const juce::StringArray& choices, int def)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, version }, name, choices, def));
}

void addBool (Layout& layout, const juce::String& id, const juce::String& name)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, false));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout ViziVidudodiv::createLayout()
{
    Layout layout;
    addFloat (layout, "depth", 1, "Depth", 0.0f, 1.0f, 1.0f, 0.31f, percentText, percentValue);
    addFloat (layout, "sharpness", 1, "Sharpness", 0.0f, 1.0f, 1.0f, 0.5f, percentText, percentValue);
    addFloat (layout, "selectivity", 1, "Selectivity", 0.0f, 1.0f, 1.0f, 0.5f, percentText, percentValue);
    addFloat (layout, "focus_low", 1, "Focus Low", focusMinHz, focusMaxHz, hzSkew, focusMinHz, hzText, hzValue);
    addFloat (layout, "focus_high", 1, "Focus High", focusMinHz, focusMaxHz, hzSkew, focusMaxHz, hzText, hzValue);
    addFloat (layout, "mix", 1, "Mix", 0.0f, 1.0f, 1.0f, 1.0f, percentText, percentValue);
    addBool (layout, "delta", "Delta");
    addBool (layout, "bypass", "Bypass");
    // The skews of attack and release put about 31.6 ms and 200 ms at mid-travel; for release,
    // (160 / 960) ^ 0.3869 is 0.5.
    addFloat (layout, "attack", 2, "Attack", 5.0f, 200.0f, 0.34795f, kAttackDefaultMs, msText, plainValue);
    addFloat (layout, "release", 2, "Release", 40.0f, 1000.0f, 0.3868528f, kReleaseDefaultMs, msText, plainValue);
    addChoice (layout, "mode", 2, "Mode", { "SOFT", "HARD" }, 0);
    addChoice (layout, "stereo", 2, "Stereo", { "L/R", "LINK", "M/S" }, 0);
    addChoice (layout, "quality", 2, "Quality", { "LOW LAT", "NORMAL", "HIGH" }, 1);
    addFloat (layout, "trim", 2, "Trim", -12.0f, 12.0f, 1.0f, 0.0f, dbText, plainValue);

    // Type, frequency and Q default to the engine's own bands; every gain starts at 0 dB.
    const vesk::Params engineDefaults;
    // The count has to stay at five: param::Index reserves 20 positions for the bands, and
    // soundParamIds loops over five.
    for (int band = 0; band < vesk::sensBandCount; ++band)
    {
        const auto name = "Band " + juce::String (band + 1) + " ";
        const auto& def = engineDefaults.bands[band];
        // The engine's type number serves directly as the index into these names, so their order
        // matters.
        addChoice (layout, bandId (band, "type"), 2, name + "Type", { "BELL", "LOW SHELF", "HIGH SHELF" }, def.type);
        addFloat (layout, bandId (band, "freq"), 2, name + "Freq", focusMinHz, focusMaxHz, hzSkew, def.freqHz, hzText, hzValue);
        addFloat (layout, bandId (band, "gain"), 2, name + "Gain", -12.0f, 12.0f, 1.0f, 0.0f, dbText, plainValue);
        addFloat (layout, bandId (band, "q"), 2, name + "Q", 0.3f, 8.0f, 0.37288055f, def.q, qText, plainValue);
    }

    // Mid-travel is 100 Hz and the default is the top of the range. setStateInformation sets that
    // same default when a state has no entry for this parameter.
    addFloat (layout, "low_protect", 3, "Low Protect", 40.0f, 250.0f, 0.5532948f, lowProtectDefaultHz,
              lowProtectText, lowProtectValue);
    return layout;
}
} // namespace reso
