#pragma once

#include "Ctl.h"
#include "Face.h"
#include "Widgets.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <string>

namespace reso::chrome
{
// What the top strip shows; the strip panel fills it before every paint.
struct StripModel
{
    std::string folder = "FACTORY";
    std::string presetName = "PRESET";
    bool browserOpen = false;
    bool canUndo = false;
    bool canRedo = false;
    bool slotB = false;
    std::array<Hot, 24> hot{};
};

void topStrip (Face& face, const StripModel& model);

// Hover and click areas of the strip's controls; anything else is empty.
juce::Rectangle<float> stripHit (Ctl control);
} // namespace reso::chrome
