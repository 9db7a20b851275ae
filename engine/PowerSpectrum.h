#pragma once

#include <cstdint>
#include <cstring>

namespace vesk
{
// out[k] = 10·log10(re² + im² + 1e-10) for k < n, with exactly the arithmetic of
// fastDb. The halving of mantissas above √2 is done on the bits instead of by a
// branch, so the compiler can vectorise the loop over the spectrum.
inline void powerSpectrumDb(const float* re, const float* im, float* out, int n)
{
    for (int k = 0; k < n; ++k)
    {
        const float p = re[k] * re[k] + im[k] * im[k] + 1.0e-10f;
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
        out[k] = ((float) e * 0.6931472f + 2.0f * t * (1.0f + t2 * (0.33333334f + t2 * (0.2f + t2 * 0.14285713f))))
                 * 4.3429446f;
    }
}
} // namespace vesk
