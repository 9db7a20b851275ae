/*
 * Turns a layout position into its parameter identifier, which the processor's constructor uses to
 * fill its cached values.
 */
#include "ParamIndex.h"

#include "Parameters.h"

namespace reso::param
{
juce::String idAt (int index)
{
    static const char* const head[] = { "depth", "sharpness", "selectivity", "focus_low", "focus_high", "mix", "delta",
                                        "bypass", "attack", "release", "mode", "stereo", "quality", "trim" };
    static const char* const bandKeys[] = { "type", "freq", "gain", "q" };

    if (index >= 0 && index < firstBand)
        return head[index];
    // Position 20 is 6 past firstBand: band 6 / 4 = 1, key 6 % 4 = 2, so "b2_gain".
    if (index >= firstBand && index < lowProtect)
        return bandId ((index - firstBand) / 4, bandKeys[(index - firstBand) % 4]);
    if (index == lowProtect)
        return "low_protect";
    return {};
}
} // namespace reso::param
