#include "RealFFT.h"

#include <cmath>
#include <utility>

namespace vesk
{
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
    const int* const rev = bitReverse.data();

    for (int j = 0; j < h; ++j)
    {
        const int r = rev[j];
        if (j < r)
        {
            std::swap(re[j], re[r]);
            std::swap(im[j], im[r]);
        }
    }

    const float sign = inverse ? -1.0f : 1.0f;
    for (int m = 1; m < h; m *= 2)
    {
        const float* const wc = stageCos.data() + (m - 1);
        const float* const ws = stageSin.data() + (m - 1);
        for (int block = 0; block < h; block += 2 * m)
        {
            float* const ar = re + block;
            float* const ai = im + block;
            float* const br = re + block + m;
            float* const bi = im + block + m;
            // Independent butterflies over contiguous arrays: the compiler vectorises this.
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

    const float* const cw = splitCos.data();
    const float* const sw = splitSin.data();
    for (int k = 0; k <= h; ++k)
    {
        const int a = k == h ? 0 : k;
        const int b = k == 0 ? 0 : h - k;
        const float zRe = zr[a], zIm = zi[a];
        const float yRe = zr[b], yIm = zi[b];
        const float d = (zIm + yIm) * 0.5f;
        const float e = (zRe - yRe) * -0.5f;
        re[k] = (zRe + yRe) * 0.5f + d * cw[k] - e * sw[k];
        im[k] = e * cw[k] + d * sw[k] + (zIm - yIm) * 0.5f;
    }
}

void RealFFT::inverse(const float* re, const float* im, float* x)
{
    const int h = half;
    float* const zr = workRe.data();
    float* const zi = workIm.data();
    const float* const cw = splitCos.data();
    const float* const sw = splitSin.data();
    for (int k = 0; k < h; ++k)
    {
        const float d = re[k], e = im[k];
        const float f = re[h - k], g = im[h - k];
        const float v = (e + g) * 0.5f;
        const float l = (d - f) * 0.5f;
        zr[k] = (d + f) * 0.5f - (v * cw[k] - l * sw[k]);
        zi[k] = v * sw[k] + l * cw[k] + (e - g) * 0.5f;
    }

    complexFFT(true);

    const float scale = 1.0f / (float) h;
    for (int n = 0; n < h; ++n)
    {
        x[2 * n] = zr[n] * scale;
        x[2 * n + 1] = zi[n] * scale;
    }
}
} // namespace vesk
