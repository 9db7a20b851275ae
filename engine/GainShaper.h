#pragma once

#include "Records.h"
#include "Tuning.h"

#include <vector>

namespace vesk
{
// Turns the detector's peak list into a per-bin cut curve in dB: a soft-knee
// depth and a bell-shaped footprint per unprotected peak, the deepest cut per
// bin, smoothing across bins and in time, and the merge with a broadband curve.
class GainShaper
{
public:
    void prepare(int N, double sampleRate, const Tuning& tuning, int samplesPerDecision);
    void reset();

    // The plain cut in dB (positive) and its 0 … 1 law for a peak depth in dB.
    float depthFor(float peakDepthDb, const Params& params) const;
    float lawShape(float peakDepthDb, const Params& params) const;
    // The cut in dB (positive) of the law gated by the envelope path's per-bin
    // amount and frequency weight.
    float gatedDepth(const Peak& peak, const Params& params, const float* amount, const float* weight) const;

    // Builds target and smoothedCurve over bins lo … hi; amount and weight are
    // both null without the envelope path.
    void update(const Peak* peaks, int count, const Params& params, int lo, int hi, const float* amount, const float* weight);
    // mergedCurve = smoothedCurve, deepened by curve over lo … hi.
    void merge(const float* curve, int lo, int hi);

    Tuning tuning;
    int bins = 0;
    double updateMs = 0.0;
    float attackCoef = 1.0f;
    float releaseCoef = 1.0f;
    float slewStep = 0.0f;

    std::vector<float> target;
    std::vector<float> smoothedCurve;
    std::vector<float> mergedCurve;
    bool merged = false; // mergedCurve is the one to apply, else smoothedCurve

private:
    float knee(float peakDepthDb, const Params& params) const;

    float attackSeen = 1.0f;
    float releaseSeen = 1.0f;
    std::vector<float> scratch;
};
} // namespace vesk
