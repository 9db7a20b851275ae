/*
 * Works field by field: finite floats are clamped, non-finite ones take the value of a
 * default-constructed StereoParams, and integer modes are only clamped.
 */
#include "ParamLimits.h"

#include <algorithm>
#include <cmath>

namespace vesk
{
namespace
{
// Above the Nyquist frequency of every usable rate: a focus edge there is open.
constexpr float maxHz = (float) (maxSampleRate / 2.0);

float limited(float value, float lo, float hi, float fallback)
{
    // The finite test comes first because std::clamp passes NaN through; infinity takes the
    // fallback too, not hi.
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}
} // namespace

bool isUsableSampleRate(double sampleRate)
{
    // NaN fails the comparison and so counts as unusable.
    return sampleRate >= minSampleRate && sampleRate <= maxSampleRate;
}

StereoParams limitedParams(const StereoParams& p)
{
    const StereoParams d;
    // Starting from a copy carries over the fields not limited below.
    StereoParams out = p;
    out.depth = limited(p.depth, 0.0f, 1.0f, d.depth);
    out.sharpness = limited(p.sharpness, 0.0f, 1.0f, d.sharpness);
    out.selectivity = limited(p.selectivity, 0.0f, 1.0f, d.selectivity);
    out.mix = limited(p.mix, 0.0f, 1.0f, d.mix);
    out.focusLowHz = limited(p.focusLowHz, 0.0f, maxHz, d.focusLowHz);
    out.focusHighHz = limited(p.focusHighHz, 0.0f, maxHz, d.focusHighHz);
    out.attackScale = limited(p.attackScale, 0.05f, 20.0f, d.attackScale);
    out.releaseScale = limited(p.releaseScale, 0.05f, 20.0f, d.releaseScale);
    out.lowProtectHz = limited(p.lowProtectHz, 0.0f, 1000.0f, d.lowProtectHz);
    for (int i = 0; i < sensBandCount; ++i)
    {
        SensBand& band = out.bands[i];
        const SensBand& def = d.bands[i];
        // An integer has no NaN, so clamping is enough: 7 becomes 2 and -1 becomes 0.
        band.type = std::clamp(p.bands[i].type, 0, 2);
        band.freqHz = limited(p.bands[i].freqHz, 1.0f, maxHz, def.freqHz);
        band.gainDb = limited(p.bands[i].gainDb, -24.0f, 24.0f, def.gainDb);
        band.q = limited(p.bands[i].q, 0.05f, 20.0f, def.q);
    }
    out.stereoMode = std::clamp(p.stereoMode, 0, 2);
    out.trimDb = limited(p.trimDb, -24.0f, 24.0f, d.trimDb);
    return out;
}
} // namespace vesk
