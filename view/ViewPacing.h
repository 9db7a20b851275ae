#pragma once

#include <algorithm>
#include <cmath>

namespace reso::ui
{
// Frames a second the view aims at: 30 when the renderer paints in the well,
// else 60, lowered by a positive cap.
inline int frameRate(bool paintsInWell, int fpsCap)
{
    const int rate = paintsInWell ? 30 : 60;
    return fpsCap > 0 && fpsCap < rate ? fpsCap : rate;
}

// Whether a callback with clockAcc seconds gathered ticks, with a 4 ms allowance.
inline bool dueForTick(double clockAcc, int rate) { return clockAcc >= 1.0 / rate - 0.004; }

// The seconds a tick gets: never more than 0.1.
inline double tickSeconds(double clockAcc) { return std::min(clockAcc, 0.1); }

// Whole 1/60 s model steps for dt seconds, carrying the fraction in stepAcc;
// steps beyond six are dropped.
inline int modelSteps(double dt, double& stepAcc)
{
    const double s = 60.0 * dt + stepAcc;
    const int n = (int) (s + 0.000001);
    stepAcc = std::max(s - n, 0.0);
    return std::min(n, 6);
}
// Which optional layers a frame rebuilds: the curve and focus layers (bits 1
// and 4) when dirty or first, the delta layers (2 and 5) while the delta look
// shows or just stopped showing, and the curve layer again when the bypass look moved.
inline unsigned layerBits(bool dirty, bool first, double delta, double lastDelta, double bypass, double lastBypass)
{
    unsigned bits = dirty || first ? 18u : 0u;
    if (delta > 0.003 || lastDelta > 0.003 || first)
        bits |= 36u;
    if (std::abs(bypass - lastBypass) > 0.0001)
        bits |= 2u;
    return bits;
}
} // namespace reso::ui
