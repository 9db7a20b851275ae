#include "RealFFT.h"

#include <cmath>
#include <utility>

namespace vesk
{
namespace
{
// One radix-2 stage: every block of 2m elements gets m butterflies with the
// stage's twiddles wc/ws (sine negated for the inverse).
inline void butterflies(float* re, float* im, const float* __restrict wc, const float* __restrict ws, float sign, int h, int m)
{
    for (int block = 0; block < h; block += 2 * m)
    {
        // The four runs never overlap; saying so lets the loop vectorise.
        float* __restrict const ar = re + block;
        float* __restrict const ai = im + block;
        float* __restrict const br = ar + m;
        float* __restrict const bi = ai + m;
        for (int k = 0; k < m; ++k)
        {
            const float cs = wc[k];
            const float sn = sign * ws[k];
            const float tr = cs * br[k] - sn * bi[k];
            const float ti = cs * bi[k] + sn * br[k];
            br[k] = ar[k] - tr;
            bi[k] = ai[k] - ti;
            ar[k] += tr;
            ai[k] += ti;
        }
    }
}

// A stage with short blocks (m = 1, 2, 4): the block's butterflies are unrolled
// and the loop runs over blocks, so the compiler vectorises across blocks.
template <int M>
__attribute__((noinline)) void shortStage(float* __restrict re, float* __restrict im, const float* wc, const float* ws,
                                          float sign, int h)
{
    float cs[M], sn[M];
    for (int k = 0; k < M; ++k)
    {
        cs[k] = wc[k];
        sn[k] = sign * ws[k];
    }
    const int blocks = h / (2 * M);
    for (int b = 0; b < blocks; ++b)
    {
        float* const r = re + 2 * M * b;
        float* const i = im + 2 * M * b;
        for (int k = 0; k < M; ++k)
        {
            const float tr = cs[k] * r[k + M] - sn[k] * i[k + M];
            const float ti = cs[k] * i[k + M] + sn[k] * r[k + M];
            r[k + M] = r[k] - tr;
            i[k + M] = i[k] - ti;
            r[k] += tr;
            i[k] += ti;
        }
    }
}

// Split step of the forward transform, bin k from z at k mod H and (H - k) mod H.
// Kept out of line so the compiler keeps the no-alias promise and vectorises it.
__attribute__((noinline)) void splitBins(const float* __restrict zr, const float* __restrict zi, const float* __restrict cw,
               const float* __restrict sw, float* __restrict re, float* __restrict im, int h)
{
    // Bins 0 and H both pair z[0] with itself.
    const auto edge = [&](int k) {
        const float d = (zi[0] + zi[0]) * 0.5f;
        const float e = (zr[0] - zr[0]) * -0.5f;
        re[k] = (zr[0] + zr[0]) * 0.5f + d * cw[k] - e * sw[k];
        im[k] = e * cw[k] + d * sw[k] + (zi[0] - zi[0]) * 0.5f;
    };
    edge(0);
    for (int k = 1; k < h; ++k)
    {
        const float ar = zr[k], ai = zi[k];
        const float br = zr[h - k], bi = zi[h - k];
        const float d = (ai + bi) * 0.5f;
        const float e = (ar - br) * -0.5f;
        re[k] = (ar + br) * 0.5f + d * cw[k] - e * sw[k];
        im[k] = e * cw[k] + d * sw[k] + (ai - bi) * 0.5f;
    }
    edge(h);
}

// Merge step of the inverse transform: bins k and H - k give z at k.
__attribute__((noinline)) void mergeBins(const float* __restrict re, const float* __restrict im, const float* __restrict cw,
               const float* __restrict sw, float* __restrict zr, float* __restrict zi, int h)
{
    for (int k = 0; k < h; ++k)
    {
        const float d = re[k], e = im[k];
        const float f = re[h - k], g = im[h - k];
        const float v = (e + g) * 0.5f;
        const float l = (d - f) * 0.5f;
        zr[k] = (d + f) * 0.5f - (v * cw[k] - l * sw[k]);
        zi[k] = v * sw[k] + l * cw[k] + (e - g) * 0.5f;
    }
}
} // namespace

void RealFFT::init(int n)
{
    size = n;
    half = n / 2;
    const int h = half;

    int bits = 0;
    while ((1 << bits) < h)
        ++bits;
    bitReverse.assign((size_t) h, 0);
    for (int j = 0; j < h; ++j)
    {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            if (j & (1 << b))
                r |= 1 << (bits - 1 - b);
        bitReverse[(size_t) j] = r;
    }
    // Each pair once, so the reordering needs no test per element.
    swaps.clear();
    for (int j = 0; j < h; ++j)
        if (j < bitReverse[(size_t) j])
            swaps.emplace_back(j, bitReverse[(size_t) j]);

    const double pi = 3.14159265358979323846;
    stageCos.assign((size_t) h, 0.0f);
    stageSin.assign((size_t) h, 0.0f);
    for (int m = 1; m < h; m *= 2)
        for (int k = 0; k < m; ++k)
        {
            const double a = -pi * k / m;
            stageCos[(size_t) (m - 1 + k)] = (float) std::cos(a);
            stageSin[(size_t) (m - 1 + k)] = (float) std::sin(a);
        }

    splitCos.assign((size_t) h + 1, 0.0f);
    splitSin.assign((size_t) h + 1, 0.0f);
    for (int k = 0; k <= h; ++k)
    {
        const double a = -2.0 * pi * k / n;
        splitCos[(size_t) k] = (float) std::cos(a);
        splitSin[(size_t) k] = (float) std::sin(a);
    }

    workRe.assign((size_t) h, 0.0f);
    workIm.assign((size_t) h, 0.0f);
}

void RealFFT::complexFFT(bool inverse)
{
    const int h = half;
    float* const re = workRe.data();
    float* const im = workIm.data();
    for (const auto& [j, r] : swaps)
    {
        std::swap(re[j], re[r]);
        std::swap(im[j], im[r]);
    }

    const float sign = inverse ? -1.0f : 1.0f;
    // Stage m uses the twiddles from entry m - 1 on.
    if (h > 1)
        shortStage<1>(re, im, stageCos.data(), stageSin.data(), sign, h);
    if (h > 2)
        shortStage<2>(re, im, stageCos.data() + 1, stageSin.data() + 1, sign, h);
    if (h > 4)
        shortStage<4>(re, im, stageCos.data() + 3, stageSin.data() + 3, sign, h);
    for (int m = 8; m < h; m *= 2)
        butterflies(re, im, stageCos.data() + (m - 1), stageSin.data() + (m - 1), sign, h, m);
}

void RealFFT::forward(const float* x, float* re, float* im)
{
    const int h = half;
    float* const zr = workRe.data();
    float* const zi = workIm.data();
    for (int n = 0; n < h; ++n)
    {
        zr[n] = x[2 * n];
        zi[n] = x[2 * n + 1];
    }

    complexFFT(false);

    splitBins(zr, zi, splitCos.data(), splitSin.data(), re, im, h);
}

void RealFFT::inverse(const float* re, const float* im, float* x)
{
    const int h = half;
    float* const zr = workRe.data();
    float* const zi = workIm.data();
    mergeBins(re, im, splitCos.data(), splitSin.data(), zr, zi, h);

    complexFFT(true);

    const float scale = 1.0f / (float) h;
    for (int n = 0; n < h; ++n)
    {
        x[2 * n] = zr[n] * scale;
        x[2 * n + 1] = zi[n] * scale;
    }
}
} // namespace vesk
