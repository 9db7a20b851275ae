#pragma once

#include "UfukTypes.h"

#include <array>

namespace reso::ui
{
// Follows the peaks of the cut from tick to tick in eight slots, so that a
// needle stays with its resonance while it drifts and lifts when it goes away.
class ResonanceTracker
{
public:
    struct Track
    {
        bool active = false;
        double lnF = 0.0;
        double depthDb = 0.0;
        double levelDb = 0.0;
        int misses = 0;
    };

    // cut and level hold 351 column values; writes eight outputs and returns 8.
    int update(const double* cut, const double* level, ufuk::ResIn* out);

    std::array<Track, ufuk::SLOTS> tracks {};
};
} // namespace reso::ui
