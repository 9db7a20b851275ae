#pragma once

#include <juce_core/juce_core.h>

namespace dravik::ui::ids
{
// Component properties asking the kit's button drawing for a progress bar.
const juce::Identifier& progress();
const juce::Identifier& progressText();

// Component properties asking the kit's drawing for a variant look: a primary
// button, a rotary value arc in the neutral text tone, a linear slider's value
// part in the accent.
const juce::Identifier& primary();
const juce::Identifier& neutralArc();
const juce::Identifier& accentTrack();
} // namespace dravik::ui::ids
