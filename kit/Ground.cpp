/*
 * Derives colours and legibility from a Ground palette. hoverTone works in plain luma on the 0 to
 * 255 scale, while inkLadderReadsOn uses linearised sRGB luminance, so the two brightness measures
 * are not interchangeable.
 */
#include "Ground.h"

#include <algorithm>
#include <cmath>

namespace dravik::ui
{
namespace
{
float luma (juce::Colour c)
{
    return 0.2126f * (float) c.getRed() + 0.7152f * (float) c.getGreen() + 0.0722f * (float) c.getBlue();
}

juce::uint8 shifted (juce::uint8 channel, int from, int to, float k)
{
    // nearbyint rounds halves to even under the default rounding mode.
    const auto v = std::nearbyint ((float) channel + (float) (to - from) * k);
    // Clamping comes first because converting an out-of-range float to uint8 is undefined.
    return (juce::uint8) std::clamp (v, 0.0f, 255.0f);
}

double linear (juce::uint8 channel)
{
    // Undoes the sRGB transfer curve, giving 0 to 1.
    const auto s = channel / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
}

double luminance (juce::Colour c)
{
    return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const auto la = luminance (a);
    const auto lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}
} // namespace

juce::Colour hoverTone (const Ground& ground, juce::Colour colour, float amount)
{
    // A NaN amount is treated like no amount rather than poisoning the channels.
    if (! (amount > 0.0f))
        return colour;

    const auto from = ground.sunk;
    const auto to = ground.raised;
    const auto d = std::abs (luma (to) - luma (from));

    // Sunk and raised tones that nearly match would make k huge, so the colour is left as it is.
    if (d < 0.5f)
        return colour;

    // For specV1 the tones lie about 20 luma apart, so k is 0.65 at full amount; a red of 30 gains
    // 19 * 0.65 = 12.35 and becomes 42.
    const auto k = std::min (amount, 1.0f) * 13.0f / d;
    return juce::Colour (shifted (colour.getRed(), from.getRed(), to.getRed(), k),
                         shifted (colour.getGreen(), from.getGreen(), to.getGreen(), k),
                         shifted (colour.getBlue(), from.getBlue(), to.getBlue(), k),
                         colour.getAlpha());
}

bool Ground::inkLadderReadsOn (juce::Colour background) const
{
    const auto inverse = juce::Colour ((juce::uint8) (255 - ink.getRed()),
                                       (juce::uint8) (255 - ink.getGreen()),
                                       (juce::uint8) (255 - ink.getBlue()));
    // Alpha plays no part, and a tie counts for the ink.
    return contrast (ink, background) >= contrast (inverse, background);
}
} // namespace dravik::ui
