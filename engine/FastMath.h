#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vesk
{
// Polynomial logarithm and power used on every bin of a decision; the library
// functions cost several times more and the engine needs no better precision.

// Natural logarithm of a positive, normal p. Mantissas above √2 are halved on the
// bits rather than by a branch, so loops over a spectrum vectorise.
inline float fastLn(float p)
{
    std::uint32_t bits;
    std::memcpy(&bits, &p, sizeof bits);
    const std::uint32_t mantissa = bits & 0x007FFFFFu;
    const bool above = mantissa > 0x003504F3u; // the mantissa of 1.4142135f
    const int e = (int) ((bits >> 23) & 0xFFu) - 127 + (above ? 1 : 0);
    const std::uint32_t mBits = mantissa | (above ? 0x3F000000u : 0x3F800000u);
    float m;
    std::memcpy(&m, &mBits, sizeof m);
    const float t = (m - 1.0f) / (m + 1.0f);
    const float t2 = t * t;
    return (float) e * 0.6931472f + 2.0f * t * (1.0f + t2 * (0.33333334f + t2 * (0.2f + t2 * 0.14285713f)));
}

// 10·log10(p) of a positive, normal p.
inline float fastDb(float p)
{
    return fastLn(p) * 4.3429446f;
}

// The exponent x of 10^(db / 10) = 2^x, limited to ±126; NaN goes to the lower
// limit (the order of the arguments does that).
inline float dbToExp2(float db)
{
    return std::min(std::max(-126.0f, db * 0.3321928f), 126.0f);
}

// 2^x for x within ±126, without branches. Loops over bins vectorise when the
// limiting by dbToExp2 runs in a loop of its own.
inline float fastExp2(float x)
{
    // x truncated towards zero, from x - 1 when x < 0 (the sign bit set and not -0),
    // so that the fraction lies in [0, 1].
    std::uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    const auto negative = (float) (((u - 1u) & u) >> 31);
    const int n = (int) (x - negative);
    const float f = x - (float) n;
    // 2^n as 2^(n + 1) / 2, so that n = -127 at the lower limit needs no denormal.
    const std::uint32_t bits = (std::uint32_t) (n + 128) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return 0.5f * scale * (1.0f + f * (0.6931472f + f * (0.2402265f + f * (0.05550411f + f * (0.00961813f + f * 0.00133336f)))));
}

// 10^(db / 10).
inline float fastDbToPower(float db)
{
    return fastExp2(dbToExp2(db));
}
} // namespace vesk
