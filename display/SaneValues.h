#pragma once

namespace reso::ufuk
{
// Values from outside the model enter it finite: NaN takes a fallback, and
// infinities or absurd magnitudes are limited to a range no real level leaves.
constexpr double DB_LIMIT = 200.0;

inline double saneDb(double v, double fallback)
{
    if (v != v)
        return fallback;
    return v < -DB_LIMIT ? -DB_LIMIT : (v > DB_LIMIT ? DB_LIMIT : v);
}

// v limited to lo … hi, with NaN taking nanValue.
inline double limitTo(double v, double lo, double hi, double nanValue)
{
    if (v != v)
        return nanValue;
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace reso::ufuk
