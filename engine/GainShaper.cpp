/*
 * Peaks enter through update, which gives each a cut depth, draws its footprint into target,
 * smooths target across bins and then moves smoothedCurve towards it in time. merge runs after
 * update and works on a copy, so the time smoothing of the next update starts from the peak cuts
 * alone. update and reset clear the merged flag, so a merge holds for one update. Depths are
 * positive dB; the curves hold them negated.
 */
#include "GainShaper.h"
#include "OnePole.h"

#include <algorithm>
#include <cmath>

namespace vesk
{
namespace
{
float clamp01(float x)
{
    return std::min(std::max(x, 0.0f), 1.0f);
}
} // namespace

void GainShaper::prepare(int N, double sampleRate, const Tuning& t, int samplesPerDecision)
{
    tuning = t;
    bins = N / 2 + 1;
    updateMs = samplesPerDecision * 1000.0 / sampleRate;
    // The coefficients below belong to a scale of 1, so update recomputes them only once a scale
    // differs from the one last seen.
    attackSeen = 1.0f;
    releaseSeen = 1.0f;
    attackCoef = onePole(updateMs, tuning.attackMs);
    releaseCoef = onePole(updateMs, tuning.releaseMs);
    slewStep = (float) (tuning.slewDbPerMs * updateMs);
    target.assign((size_t) bins, 0.0f);
    smoothedCurve.assign((size_t) bins, 0.0f);
    mergedCurve.assign((size_t) bins, 0.0f);
    scratch.assign((size_t) bins, 0.0f);
    merged = false;
}

void GainShaper::reset()
{
    std::fill(target.begin(), target.end(), 0.0f);
    std::fill(smoothedCurve.begin(), smoothedCurve.end(), 0.0f);
    std::fill(mergedCurve.begin(), mergedCurve.end(), 0.0f);
    merged = false;
}

float GainShaper::knee(float peakDepthDb, const Params& params) const
{
    // The knee narrows from 12 dB at sharpness 0 to 2 dB at 1, so w stays positive for the
    // division below.
    const float w = 12.0f - 10.0f * params.sharpness;
    const float threshold = (params.selectivity - 0.5f) * tuning.selectivitySpanDb + tuning.thresholdDb;
    const float x = peakDepthDb - threshold;
    if (x <= -0.5f * w)
        return 0.0f;
    if (x >= 0.5f * w)
        return x;
    // The parabola meets both straight parts: 0 at x = -w / 2 and w / 2 at x = w / 2. With w = 12
    // and x = 0, a is 6 and the result 36 / 24 = 1.5 dB.
    const float a = x + 0.5f * w;
    return a * a / (2.0f * w);
}

float GainShaper::lawShape(float peakDepthDb, const Params& params) const
{
    const float k = knee(peakDepthDb, params);
    if (tuning.onsetDb <= 0.0f)
        return std::min(k / tuning.fullLawDb, 1.0f);
    const float onset = params.hardMode ? std::max(tuning.onsetDb - tuning.hardOnsetDropDb, 0.0f) : tuning.onsetDb;
    // Needs fullLawDb above onset. The cubic below is flat at both ends; s = 0.25 gives 0.0625 *
    // 2.5 = 0.156.
    const float s = clamp01((k - onset) / (tuning.fullLawDb - onset));
    return s * s * (3.0f - 2.0f * s);
}

float GainShaper::depthFor(float peakDepthDb, const Params& params) const
{
    const float depth = tuning.depthExponent == 1.0f ? params.depth : std::pow(params.depth, tuning.depthExponent);
    const float hard = params.hardMode ? tuning.hardCutScale : 1.0f;
    return depth * tuning.maxCutDb * hard * lawShape(peakDepthDb, params);
}

float GainShaper::gatedDepth(const Peak& peak, const Params& params, const float* amount, const float* weight) const
{
    const int b = std::min(std::max(peak.bin, 0), bins - 1);
    const float h = clamp01(params.sharpness);
    const float sharp = h < 0.5f ? 2.0f * h : 1.0f + (2.0f * h - 1.0f) * (tuning.sharpMaxFactor - 1.0f);
    // The lower bound of 0.001 on the ramp's length keeps the division finite when both ends
    // coincide or are swapped.
    const float rq = clamp01((peak.q - tuning.qRampLo) / (std::max(tuning.qRampHi, tuning.qRampLo + 0.001f) - tuning.qRampLo));
    const float rd = clamp01((peak.depthDb - tuning.depthRampLo)
                             / (std::max(tuning.depthRampHi, tuning.depthRampLo + 0.001f) - tuning.depthRampLo));
    const float hard = params.hardMode ? tuning.hardCutScale : 1.0f;
    const float w = weight[b];
    // At weight 1 the last factor is 1 whatever the peak; at weight 0 only a peak at the top of
    // both ramps gets the full cut.
    return sharp * hard * tuning.gatedScaleDb * lawShape(peak.depthDb, params) * amount[b] * (w + (1.0f - w) * rq * rd);
}

void GainShaper::update(const Peak* peaks, int count, const Params& params, int lo, int hi, const float* amount, const float* weight)
{
    std::fill(target.begin(), target.end(), 0.0f);
    merged = false;
    lo = std::max(lo, 0);
    hi = std::min(hi, bins - 1);

    if (params.attackScale != attackSeen)
    {
        attackSeen = params.attackScale;
        attackCoef = onePole(updateMs, std::max(attackSeen, 0.01f) * tuning.attackMs);
    }
    if (params.releaseScale != releaseSeen)
    {
        releaseSeen = params.releaseScale;
        releaseCoef = onePole(updateMs, std::max(releaseSeen, 0.01f) * tuning.releaseMs);
    }

    const float pi = 3.14159265358979f;
    for (int p = 0; p < count; ++p)
    {
        const Peak& peak = peaks[p];
        if (peak.isProtected)
            continue;
        const float cut = amount != nullptr ? gatedDepth(peak, params, amount, weight) : depthFor(peak.depthDb, params);
        if (cut < 0.01f)
            continue;
        const float half = std::max((3.0f - 2.0f * params.sharpness) * peak.widthBins, tuning.minHalfWidthBins);
        const int from = std::max((int) std::floor(peak.fracBin - half), lo);
        const int to = std::min((int) std::ceil(peak.fracBin + half), hi);
        if (from > to)
            continue;
        // The flat top takes at most 60 % of the half width, so skirt stays above 0 for the
        // cosine's division.
        const float flat = std::min(0.6f * half, peak.widthBins * tuning.flatTopFactor);
        const float skirt = half - flat;
        for (int k = from; k <= to; ++k)
        {
            const float d = std::fabs((float) k - peak.fracBin);
            if (d >= half)
                continue;
            const float shape = d <= flat ? 1.0f : 0.5f * (1.0f + std::cos(pi * (d - flat) / skirt));
            // Overlapping footprints do not add up: cuts of 6 and 4 dB on one bin leave -6.
            target[(size_t) k] = std::min(target[(size_t) k], -cut * shape);
        }
    }

    if (tuning.curveSmoothOn && lo <= hi)
    {
        // Neighbours exist inside the detection range; at the array ends a bin stands in for them.
        for (int k = lo; k <= hi; ++k)
        {
            const float left = target[(size_t) std::max(k - 1, 0)];
            const float right = target[(size_t) std::min(k + 1, bins - 1)];
            const float mid = target[(size_t) k];
            // The minimum with mid lets smoothing widen a cut but not weaken it: 0, -8, 0 becomes
            // -2, -8, -2. scratch keeps the neighbours unsmoothed while the loop runs.
            scratch[(size_t) k] = std::min(0.25f * left + 0.5f * mid + 0.25f * right, mid);
        }
        std::copy(scratch.begin() + lo, scratch.begin() + hi + 1, target.begin() + lo);
    }

    if (tuning.ballisticsOn || tuning.slewOn)
    {
        for (int k = lo; k <= hi; ++k)
        {
            const float v = smoothedCurve[(size_t) k];
            float u = target[(size_t) k];
            if (tuning.ballisticsOn)
                u = v + (u - v) * (v > u ? attackCoef : releaseCoef);
            // The limit acts on the step left by the ballistics: from 0 towards -10 with a
            // coefficient of 0.5, u is -5, and a slewStep of 2 holds it at -2.
            if (tuning.slewOn)
                u = v + std::min(std::max(u - v, -slewStep), slewStep);
            smoothedCurve[(size_t) k] = std::min(u, 0.0f);
        }
    }
    else if (lo <= hi)
    {
        std::copy(target.begin() + lo, target.begin() + hi + 1, smoothedCurve.begin() + lo);
    }
}

void GainShaper::merge(const float* curve, int lo, int hi)
{
    std::copy(smoothedCurve.begin(), smoothedCurve.end(), mergedCurve.begin());
    lo = std::max(lo, 0);
    hi = std::min(hi, bins - 1);
    for (int k = lo; k <= hi; ++k)
        mergedCurve[(size_t) k] = std::min(curve[k], mergedCurve[(size_t) k]);
    merged = true;
}
} // namespace vesk
