/*
 * Converts parameter values to display text and typed text back to values. The readers drop units
 * and other characters first, so "31 %" and "31" give the same result.
 */
#include "ParameterTexts.h"

#include <cmath>

namespace reso
{
namespace
{
// Nearest integer with halves to even (the default floating-point rounding mode).
int rounded (float v)
{
    return (int) std::nearbyint (v);
}

// Text left with no digits reads as 0.
float parsed (const juce::String& t, const char* alphabet)
{
    return t.retainCharacters (alphabet).getFloatValue();
}
} // namespace

juce::String percentText (float v, int)
{
    return juce::String (rounded (v * 100.0f)) + " %";
}

float percentValue (const juce::String& t)
{
    return juce::jlimit (0.0f, 1.0f, parsed (t, "0123456789.") / 100.0f);
}

juce::String hzText (float v, int)
{
    // The unrounded value picks the unit, so 999.6 reads "1000 Hz" and 1000 reads "1.00 kHz".
    if (v >= 1000.0f)
        return juce::String (v / 1000.0f, v < 10000.0f ? 2 : 1) + " kHz";
    return juce::String (rounded (v)) + " Hz";
}

float hzValue (const juce::String& t)
{
    const auto hz = parsed (t, "0123456789.");
    // "1.5k" gives 1500; no range is applied here.
    return t.containsIgnoreCase ("k") ? hz * 1000.0f : hz;
}

juce::String msText (float v, int)
{
    // From 10 ms the shortest form: 40 reads "40", 31.6 reads "31.6".
    return (v < 10.0f ? juce::String (v, 1) : juce::String (v)) + " ms";
}

float plainValue (const juce::String& t)
{
    return parsed (t, "0123456789.-");
}

juce::String dbText (float v, int)
{
    // Keeps a plus off values that print as zero, such as 0.03.
    return juce::String (v > 0.04f ? "+" : "") + juce::String (v, 1) + " dB";
}

juce::String qText (float v, int)
{
    return juce::String (v, 2);
}

juce::String lowProtectText (float v, int)
{
    // Halves round to even, so these are just the values that would otherwise read "40 Hz" or
    // less.
    if (v <= 40.5f)
        return "Off";
    return juce::String (rounded (v)) + " Hz";
}

float lowProtectValue (const juce::String& t)
{
    if (t.trim().startsWithIgnoreCase ("off"))
        return 40.0f;
    return juce::jlimit (40.0f, 250.0f, parsed (t, "0123456789."));
}
} // namespace reso
