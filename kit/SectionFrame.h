#pragma once

#include "Ground.h"

#include <juce_graphics/juce_graphics.h>

namespace dravik::ui
{
// Plates the kit's widgets and cards stand on.
struct SectionFrame
{
    // A filled, outlined pad; a raised pad also casts a small shadow and
    // catches light along its top inside edge.
    static void paintPad (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour fill, juce::Colour outline,
                          float radius, float thickness, bool raised);

    // A square plate floating over the editor, in the ground's overlay tone.
    static void paintOverlay (juce::Graphics& g, juce::Rectangle<float> r, const Ground& ground);
};
} // namespace dravik::ui
