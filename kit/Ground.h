#pragma once

#include <juce_graphics/juce_graphics.h>

namespace dravik::ui
{
// The kit's palette: the surfaces, lines and text tones every widget paints with.
struct Ground
{
    juce::Colour base;
    juce::Colour panel;
    juce::Colour sunk;
    juce::Colour raised;
    juce::Colour panelHigh;
    juce::Colour line;
    juce::Colour deep;
    juce::Colour textMid;
    juce::Colour textLow;
    juce::Colour ink;
    int radiusSmall = 4;
    int radiusLarge = 8;

    // True when `ink` contrasts at least as well with the background as its
    // RGB inverse does (WCAG 2 contrast ratio).
    bool inkLadderReadsOn (juce::Colour background) const;
};

namespace ground
{
inline const Ground specV1 {
    juce::Colour (0xFF17181Bu), juce::Colour (0xFF1E2024u), juce::Colour (0xFF131417u),
    juce::Colour (0xFF26282Eu), juce::Colour (0xFF202228u), juce::Colour (0xFF2E3138u),
    juce::Colour (0xFF0D0E10u), juce::Colour (0xFF9DA1A9u), juce::Colour (0xFF6E737Cu),
    juce::Colour (0xFFE8E9ECu), 4, 8
};
} // namespace ground

// Shifts a colour by the ground's own sunk-to-raised tone step, scaled so a
// full amount moves 13 luma units whatever the ground.
juce::Colour hoverTone (const Ground& ground, juce::Colour colour, float amount);
} // namespace dravik::ui
