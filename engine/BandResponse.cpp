/*
 * Computes a sensitivity band's gain at one frequency by building its biquad coefficients and
 * evaluating them on the unit circle, without filtering any audio. Type 1 is a low shelf, type 2 a
 * high shelf and anything else a bell.
 */
#include "BandResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vesk
{
double sensBandDb(const SensBand& band, double sampleRate, double hz)
{
    if (band.gainDb == 0.0f)
        return 0.0;

    const double twoPi = 6.283185307179586476925;
    // Dividing by 40 gives the square root of the gain, because the formulas apply it twice: at 6
    // dB a is about 1.41, and a bell's centre reaches a * a, about 2.
    const double a = std::pow(10.0, (double) band.gainDb / 40.0);
    // The centre stays below half the sample rate; a NaN frequency lands on that same limit.
    const double f0 = std::isnan(band.freqHz) ? 0.49 * sampleRate : std::min(0.49 * sampleRate, (double) band.freqHz);
    const double w0 = twoPi * f0 / sampleRate;
    // The floor on q keeps this from dividing by zero.
    const double alpha = std::sin(w0) / (2.0 * std::max((double) band.q, 0.05));
    const double c = std::cos(w0);
    const double sa = std::sqrt(a);

    double b0, b1, b2, a0, a1, a2;
    if (band.type == 1)
    {
        b0 = a * ((a + 1) - (a - 1) * c + 2 * sa * alpha);
        b1 = 2 * a * ((a - 1) - (a + 1) * c);
        b2 = a * ((a + 1) - (a - 1) * c - 2 * sa * alpha);
        a0 = (a + 1) + (a - 1) * c + 2 * sa * alpha;
        a1 = -2 * ((a - 1) + (a + 1) * c);
        a2 = (a + 1) + (a - 1) * c - 2 * sa * alpha;
    }
    else if (band.type == 2)
    {
        b0 = a * ((a + 1) + (a - 1) * c + 2 * sa * alpha);
        b1 = -2 * a * ((a - 1) + (a + 1) * c);
        b2 = a * ((a + 1) + (a - 1) * c - 2 * sa * alpha);
        a0 = (a + 1) - (a - 1) * c + 2 * sa * alpha;
        a1 = 2 * ((a - 1) - (a + 1) * c);
        a2 = (a + 1) - (a - 1) * c - 2 * sa * alpha;
    }
    else
    {
        b0 = 1 + alpha * a;
        b1 = -2 * c;
        b2 = 1 - alpha * a;
        a0 = 1 + alpha / a;
        a1 = -2 * c;
        a2 = 1 - alpha / a;
    }

    const double f = std::isnan(hz) ? 0.499 * sampleRate : std::min(0.499 * sampleRate, hz);
    const double w = twoPi * f / sampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const double num = std::abs(b0 + b1 * z1 + b2 * z2);
    const double den = std::abs(a0 + a1 * z1 + a2 * z2);
    // The coefficients need no normalising by a0, since both sides of the ratio are used unscaled.
    return 20.0 * std::log10(num / den);
}

bool sensEqual(const SensBand* a, const SensBand* b)
{
    for (int i = 0; i < sensBandCount; ++i)
        if (a[i].type != b[i].type || !(a[i].freqHz == b[i].freqHz) || !(a[i].gainDb == b[i].gainDb) || !(a[i].q == b[i].q))
            return false;
    return true;
}
} // namespace vesk
