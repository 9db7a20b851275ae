/*
 * Fills the sensitivity curve with a built-in example, a sum of two shelves and three bells on a
 * log2 frequency axis, and puts five handles on it.
 */
#include "UfukTypes.h"

#include <cmath>

namespace reso::ufuk
{
namespace
{
double exampleDb(double f)
{
    const auto l = [f](double f0) { return std::log2(f / f0); };
    const auto bell = [](double v) { return std::exp(-0.5 * v * v); };
    // At its corner a shelf is halfway, so the first one adds -1.5 dB at 160 Hz.
    return -3.0 / (1.0 + std::exp(3.0 * l(160.0)))
           - bell(l(520.0) * 0.9 * 1.6)
           + 1.5 * bell(l(1600.0) * 1.6)
           + 3.0 * bell(l(4000.0) * 1.4 * 1.6)
           - 1.5 / (1.0 + std::exp(-3.0 * l(9000.0)));
}
} // namespace

void SensCurve::setExample()
{
    const auto& f = colF();
    for (int i = 0; i < COLUMNS; ++i)
        db[(size_t) i] = exampleDb(f[(size_t) i]);

    const double hz[5] = { 160.0, 520.0, 1600.0, 4000.0, 9000.0 };
    for (int j = 0; j < 5; ++j)
    {
        handleHz[(size_t) j] = hz[j];
        handleDb[(size_t) j] = exampleDb(hz[j]);
        handleBand[(size_t) j] = j + 1;
    }
    activeBand = 4;
}
} // namespace reso::ufuk
