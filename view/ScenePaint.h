#pragma once

#include "UfukFrame.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace reso::scene
{
constexpr int kPaintOrder[6] = { 0, 1, 2, 3, 4, 5 };

// An item's colour with the tessellation's alpha rule, so both renderers agree:
// NaN or below 0 shows nothing, above 1 is opaque.
juce::Colour sceneColour(std::uint32_t rgb, float alpha);
// The alpha that rule leaves, as a float for the text painter.
float sceneAlpha(float alpha);

// All three paint in canvas units. paintGround: the well's background.
void paintGround(juce::Graphics& g);
// What the OpenGL mesh leaves out: value plates, texts and layers 4 and 5.
void paintOverlay(juce::Graphics& g, const ufuk::Frame& frame);
// The whole frame, with the background first when ground is set.
void paintSoftScene(juce::Graphics& g, const ufuk::Frame& frame, bool ground);
} // namespace reso::scene
