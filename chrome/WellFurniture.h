#pragma once

#include "Face.h"
#include "State.h"

#include <string>

namespace reso::chrome
{
// What the well's furniture shows; the display view fills it.
struct WellModel
{
    double focusLowHz = 100.0;
    double focusHighHz = 13000.0;
    bool delta = false;
    bool bypass = false;
    double bypassLook = 0.0;
    double deltaLook = 0.0;
    double deepestCutDb = 0.0;
    int bandNo = 4;
    bool shelf = false;
    double freqHz = 4000.0;
    double gainDb = 3.0;
    double q = 1.4;
    std::string typeLabel = "BELL";
    int edge = -1; // -1 none, 0 low, 1 high
    Mode edgeMode;
};

// "250 HZ" below 1 kHz, "2.5 KHZ" from there on.
std::string fmtHz (double hz);

// Appends the captions, band readout, frequency scale, focus edges, reduction
// readout and badge over the spectrum well to a Face the caller has emptied.
void wellFurniture (Face& face, const WellModel& model);
} // namespace reso::chrome
