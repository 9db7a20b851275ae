#include "RealFFT.h"

#include <cmath>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#define VESK_FFT_SSE 1
#else
#define VESK_FFT_SSE 0
#endif

namespace vesk
{
namespace
{
// Arithmetic on one float or, with SSE, on four at once: the butterflies are
// written once for both, so either path gives the same result to the bit.
inline float add(float a, float b) { return a + b; }
inline float sub(float a, float b) { return a - b; }
inline float mul(float a, float b) { return a * b; }
#if VESK_FFT_SSE
inline __m128 add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
inline __m128 sub(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
inline __m128 mul(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
#endif

// b times the twiddle (c, s), as (tr, ti).
template <typename T>
inline void twiddle(T br, T bi, T c, T s, T& tr, T& ti)
{
    tr = sub(mul(c, br), mul(s, bi));
    ti = add(mul(c, bi), mul(s, br));
}

// Stages m and 2m on the four elements k, k + m, k + 2m, k + 3m of a block:
// (w1) is the twiddle of stage m, (w2) and (w3) those of stage 2m at k and k + m.
// Each element sees the same butterflies in the same order as in two radix-2
// passes of their own, so the result is the same to the bit, with half the loads
// and stores.
template <typename T>
inline void radix4(T& r0, T& i0, T& r1, T& i1, T& r2, T& i2, T& r3, T& i3, T c1, T s1, T c2, T s2, T c3, T s3)
{
    T tr, ti, ur, ui;
    twiddle(r1, i1, c1, s1, tr, ti);
    twiddle(r3, i3, c1, s1, ur, ui);
    const T a0r = add(r0, tr), a0i = add(i0, ti);
    const T a1r = sub(r0, tr), a1i = sub(i0, ti);
    const T a2r = add(r2, ur), a2i = add(i2, ui);
    const T a3r = sub(r2, ur), a3i = sub(i2, ui);
    T vr, vi, wr, wi;
    twiddle(a2r, a2i, c2, s2, vr, vi);
    twiddle(a3r, a3i, c3, s3, wr, wi);
    r0 = add(a0r, vr);
    i0 = add(a0i, vi);
    r2 = sub(a0r, vr);
    i2 = sub(a0i, vi);
    r1 = add(a1r, wr);
    i1 = add(a1i, wi);
    r3 = sub(a1r, wr);
    i3 = sub(a1i, wi);
}

// Stages m and 2m over the whole array; wc, ws hold every stage's twiddles,
// stage m's from entry m - 1 on.
void stagePair(float* re, float* im, const float* wc, const float* ws, float sign, int h, int m)
{
    const float* const c1 = wc + (m - 1);
    const float* const s1 = ws + (m - 1);
    const float* const c2 = wc + (2 * m - 1);
    const float* const s2 = ws + (2 * m - 1);
    for (int block = 0; block < h; block += 4 * m)
    {
        float* const r = re + block;
        float* const i = im + block;
        int k = 0;
#if VESK_FFT_SSE
        const __m128 sg = _mm_set1_ps(sign);
        for (; k + 4 <= m; k += 4)
        {
            __m128 r0 = _mm_loadu_ps(r + k), r1 = _mm_loadu_ps(r + k + m);
            __m128 r2 = _mm_loadu_ps(r + k + 2 * m), r3 = _mm_loadu_ps(r + k + 3 * m);
            __m128 i0 = _mm_loadu_ps(i + k), i1 = _mm_loadu_ps(i + k + m);
            __m128 i2 = _mm_loadu_ps(i + k + 2 * m), i3 = _mm_loadu_ps(i + k + 3 * m);
            radix4(r0, i0, r1, i1, r2, i2, r3, i3, _mm_loadu_ps(c1 + k), _mm_mul_ps(sg, _mm_loadu_ps(s1 + k)),
                   _mm_loadu_ps(c2 + k), _mm_mul_ps(sg, _mm_loadu_ps(s2 + k)), _mm_loadu_ps(c2 + k + m),
                   _mm_mul_ps(sg, _mm_loadu_ps(s2 + k + m)));
            _mm_storeu_ps(r + k, r0);
            _mm_storeu_ps(r + k + m, r1);
            _mm_storeu_ps(r + k + 2 * m, r2);
            _mm_storeu_ps(r + k + 3 * m, r3);
            _mm_storeu_ps(i + k, i0);
            _mm_storeu_ps(i + k + m, i1);
            _mm_storeu_ps(i + k + 2 * m, i2);
            _mm_storeu_ps(i + k + 3 * m, i3);
        }
#endif
        for (; k < m; ++k)
            radix4(r[k], i[k], r[k + m], i[k + m], r[k + 2 * m], i[k + 2 * m], r[k + 3 * m], i[k + 3 * m], c1[k],
                   sign * s1[k], c2[k], sign * s2[k], c2[k + m], sign * s2[k + m]);
    }
}

// Stages 1 and 2, whose blocks are four elements long. With SSE four blocks at a
// time are turned so that each lane holds one block.
void firstStagePair(float* re, float* im, const float* wc, const float* ws, float sign, int h)
{
    int block = 0;
#if VESK_FFT_SSE
    const __m128 c1 = _mm_set1_ps(wc[0]), s1 = _mm_set1_ps(sign * ws[0]);
    const __m128 c2 = _mm_set1_ps(wc[1]), s2 = _mm_set1_ps(sign * ws[1]);
    const __m128 c3 = _mm_set1_ps(wc[2]), s3 = _mm_set1_ps(sign * ws[2]);
    for (; block + 16 <= h; block += 16)
    {
        float* const r = re + block;
        float* const i = im + block;
        __m128 r0 = _mm_loadu_ps(r), r1 = _mm_loadu_ps(r + 4), r2 = _mm_loadu_ps(r + 8), r3 = _mm_loadu_ps(r + 12);
        __m128 i0 = _mm_loadu_ps(i), i1 = _mm_loadu_ps(i + 4), i2 = _mm_loadu_ps(i + 8), i3 = _mm_loadu_ps(i + 12);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _MM_TRANSPOSE4_PS(i0, i1, i2, i3);
        radix4(r0, i0, r1, i1, r2, i2, r3, i3, c1, s1, c2, s2, c3, s3);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _MM_TRANSPOSE4_PS(i0, i1, i2, i3);
        _mm_storeu_ps(r, r0);
        _mm_storeu_ps(r + 4, r1);
        _mm_storeu_ps(r + 8, r2);
        _mm_storeu_ps(r + 12, r3);
        _mm_storeu_ps(i, i0);
        _mm_storeu_ps(i + 4, i1);
        _mm_storeu_ps(i + 8, i2);
        _mm_storeu_ps(i + 12, i3);
    }
#endif
    for (; block < h; block += 4)
    {
        float* const r = re + block;
        float* const i = im + block;
        radix4(r[0], i[0], r[1], i[1], r[2], i[2], r[3], i[3], wc[0], sign * ws[0], wc[1], sign * ws[1], wc[2], sign * ws[2]);
    }
}

// One radix-2 stage m, when the stage count is odd.
void singleStage(float* re, float* im, const float* wc, const float* ws, float sign, int h, int m)
{
    const float* const c = wc + (m - 1);
    const float* const s = ws + (m - 1);
    for (int block = 0; block < h; block += 2 * m)
    {
        float* const ar = re + block;
        float* const ai = im + block;
        float* const br = ar + m;
        float* const bi = ai + m;
        int k = 0;
#if VESK_FFT_SSE
        const __m128 sg = _mm_set1_ps(sign);
        for (; k + 4 <= m; k += 4)
        {
            __m128 tr, ti;
            const __m128 xr = _mm_loadu_ps(ar + k), xi = _mm_loadu_ps(ai + k);
            twiddle(_mm_loadu_ps(br + k), _mm_loadu_ps(bi + k), _mm_loadu_ps(c + k), _mm_mul_ps(sg, _mm_loadu_ps(s + k)), tr, ti);
            _mm_storeu_ps(br + k, _mm_sub_ps(xr, tr));
            _mm_storeu_ps(bi + k, _mm_sub_ps(xi, ti));
            _mm_storeu_ps(ar + k, _mm_add_ps(xr, tr));
            _mm_storeu_ps(ai + k, _mm_add_ps(xi, ti));
        }
#endif
        for (; k < m; ++k)
        {
            float tr, ti;
            twiddle(br[k], bi[k], c[k], sign * s[k], tr, ti);
            br[k] = ar[k] - tr;
            bi[k] = ai[k] - ti;
            ar[k] += tr;
            ai[k] += ti;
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
    float* const re = workRe.data();
    float* const im = workIm.data();
    for (const auto& [j, r] : swaps)
    {
        std::swap(re[j], re[r]);
        std::swap(im[j], im[r]);
    }
    stages(inverse);
}

void RealFFT::stages(bool inverse)
{
    const int h = half;
    float* const re = workRe.data();
    float* const im = workIm.data();
    const float sign = inverse ? -1.0f : 1.0f;
    const float* const wc = stageCos.data();
    const float* const ws = stageSin.data();
    int m = 1;
    if (4 <= h)
    {
        firstStagePair(re, im, wc, ws, sign, h);
        m = 4;
    }
    for (; 4 * m <= h; m *= 4)
        stagePair(re, im, wc, ws, sign, h, m);
    if (m < h)
        singleStage(re, im, wc, ws, sign, h, m);
}

void RealFFT::forward(const float* x, float* re, float* im)
{
    const int h = half;
    float* const zr = workRe.data();
    float* const zi = workIm.data();
    // Written straight to the bit-reversed places the stages start from.
    const int* const to = bitReverse.data();
    for (int n = 0; n < h; ++n)
    {
        zr[to[n]] = x[2 * n];
        zi[to[n]] = x[2 * n + 1];
    }

    stages(false);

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
