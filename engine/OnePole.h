#pragma once

#include <cmath>

namespace vesk
{
// One-pole coefficient per update; a time constant of 0 or below follows at once.
inline float onePole(double stepMs, double tauMs)
{
    return tauMs > 0.0 ? (float) (1.0 - std::exp(-stepMs / tauMs)) : 1.0f;
}
} // namespace vesk
