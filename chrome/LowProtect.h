#pragma once

#include "Ctl.h"
#include "Face.h"
#include "Widgets.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace reso::chrome
{
// What the low-protect slider under the well shows.
struct LowProtectModel
{
    std::string text = "250 HZ";
    double value = 1.0;
    bool bypassed = false;
    Mode mode{};
};

void lowProtect (Face& face, const LowProtectModel& model);

juce::Rectangle<float> lowProtectHit();
Track lowProtectTrack();
juce::Rectangle<float> lowProtectValueBox();
} // namespace reso::chrome
