#pragma once

#include <juce_graphics/juce_graphics.h>

namespace dravik::ui
{
// The maker's mark in its ~100 × 100 design box: three bars and a bracket.
const juce::Path& dravikMarkPath();

// Fills the mark into r, proportions kept, centred.
void paintMark (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour);
} // namespace dravik::ui
