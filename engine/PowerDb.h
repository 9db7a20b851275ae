#pragma once

#include "FastMath.h"

namespace vesk
{
// out[k] = 10·log10(re² + im² + 1e-10) for k < n; fastDb has no branch, so this
// loop over the spectrum vectorises.
inline void powerSpectrumDb(const float* re, const float* im, float* out, int n)
{
    for (int k = 0; k < n; ++k)
        out[k] = fastDb(re[k] * re[k] + im[k] * im[k] + 1.0e-10f);
}
} // namespace vesk
