#pragma once

#include "Ctl.h"
#include "Face.h"
#include "Widgets.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <string>

namespace reso::chrome
{
// What the controls rail shows; the rail panel fills it from the parameters.
struct RailModel
{
    double depthDb = 6.0; // for the panel only; the readout shows depthText
    std::string depthText = "6.0";
    double depth = 0.42;
    std::string sharpnessText = "4.0";
    double sharpness = 0.4;
    std::string selectivityText = "3.5";
    double selectivity = 0.35;
    std::string attackText = "5 MS";
    double attack = 0.18;
    std::string releaseText = "120 MS";
    double release = 0.46;
    std::string mixText = "100 %";
    double mix = 1.0;
    std::string trimText = "0.0 DB";
    double trim = 0.5;
    int modeCell = 0;
    int stereoCell = 0;
    int qualityCell = 1;
    bool delta = false;
    bool bypass = false;
    std::array<Hot, 24> hot{};
    std::uint32_t mixTrimColour = 0xE8E9EC;
};

// Stereo selector cell -> "stereo" choice; the table is its own inverse.
inline constexpr std::array<int, 3> kStereoParamOfCell{ 1, 0, 2 };
// Cells of the selectors: index 1 for the mode selector, 0 for stereo and quality.
inline constexpr std::array<float, 2> kSelectorCells{ 3.0f, 2.0f };
// Normalised change per wheel step: index 0 in fine mode.
inline constexpr std::array<float, 2> kWheelSteps{ 0.002f, 0.02f };

void rail (Face& face, const RailModel& model);

juce::Rectangle<float> railHit (Ctl control);
juce::Rectangle<float> railEntryHit (Ctl control);
juce::Rectangle<float> railValueBox (Ctl control);
Track sliderTrack (Ctl control);
} // namespace reso::chrome
