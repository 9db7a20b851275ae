#pragma once

#include <array>

namespace reso::depthcurve
{
// The cut in dB shown for "depth" = i × 0.05, one table per "mode". Both rise
// strictly, so a shown cut can be turned back into a depth.
inline constexpr std::array<double, 21> kHardDb {
    0.0, 0.16, 0.69, 1.47, 2.39, 3.3, 4.07, 4.64, 5.09, 5.48, 5.84,
    6.17, 6.47, 6.75, 7.01, 7.26, 7.49, 7.71, 7.92, 8.11, 8.29
};

inline constexpr std::array<double, 21> kSoftDb {
    0.0, 0.11, 0.49, 1.06, 1.75, 2.46, 3.08, 3.56, 3.94, 4.27, 4.57,
    4.86, 5.12, 5.36, 5.6, 5.82, 6.03, 6.24, 6.45, 6.64, 6.82
};

// The table read at a depth, linear between entries; depths outside 0…1
// read the end entries.
double cutDb (const std::array<double, 21>& table, double depth);
} // namespace reso::depthcurve
