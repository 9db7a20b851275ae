/*
 * Maps between canvas positions, frequencies and columns on a logarithmic axis.
 */
#include "UfukGeometry.h"

#include <cmath>

namespace reso::ufuk
{
namespace
{
// A function-local constant, so colF is safe to call from other statics.
double spanLog()
{
    static const double v = std::log(16000.0 / 63.0);
    return v;
}
} // namespace

double xOfF(double hz) { return 36.0 + 652.0 * std::log(hz / 63.0) / spanLog(); }

double fOfX(double x) { return 63.0 * std::exp((x - 36.0) / 652.0 * spanLog()); }

const std::array<double, COLUMNS>& colF()
{
    static const std::array<double, COLUMNS> table = [] {
        std::array<double, COLUMNS> t {};
        // Runs from x 12 to 712, beyond the 36 to 688 that the 63 Hz to 16 kHz span covers.
        for (int i = 0; i < COLUMNS; ++i)
            t[(size_t) i] = fOfX(12.0 + 2.0 * i);
        return t;
    }();
    return table;
}

int colOfX(double x)
{
    const double c = std::nearbyint((x - 12.0) / 2.0);
    // The negated test sends NaN to column 0; both limits precede the cast, which is undefined for
    // values outside int.
    if (! (c > 0.0))
        return 0;
    if (c > COLUMNS - 1)
        return COLUMNS - 1;
    return (int) c;
}
} // namespace reso::ufuk
