#include "DepthCurves.h"

#include <algorithm>
#include <cmath>

namespace reso::depthcurve
{
double cutDb (const std::array<double, 21>& table, double depth)
{
    // Written so that a NaN depth also reads the first entry.
    const auto t = depth > 0.0 ? std::min (depth, 1.0) * 20.0 : 0.0;
    const auto i = std::min (static_cast<int> (std::floor (t)), 19);
    const auto at = static_cast<std::size_t> (i);
    return table[at] + (table[at + 1] - table[at]) * (t - i);
}
} // namespace reso::depthcurve
