/*
 * Gathers the engine's numeric defaults as plain data with no range checks, so whoever changes a
 * value must keep it sensible. StereoEngine::prepare hands the whole set to each engine and itself
 * reads only fftSize and rampMs. fftSize must stay a power of two, because the angle history there
 * wraps with fftSize - 1 as a bit mask.
 */
#pragma once

namespace vesk
{
// Every engine constant. Each component copies the tuning it is prepared with,
// so one instance per quality configures a whole engine.
struct Tuning
{
    // General
    int fftSize = 2048;
    int analysisInterval = 2;
    // Eight frames over 2048 samples mean a hop of 256 samples, 5.3 ms at 48 kHz.
    int overlap = 8;

    // Main detector
    float refOctaves = 1.0f / 3.0f;
    float exclOctaves = 1.0f / 24.0f;
    int refMinBins = 6;
    float refLowWidenHz = 500.0f;
    float refLowWidenTopHz = 300.0f;
    // Widths in octaves shrink with frequency while bins do not: 1/24 octave is about 29 Hz at 1
    // kHz but 2.9 Hz at 100 Hz, far less than one 23.4 Hz bin (48 kHz, 2048 points). Hence a least
    // width in bins as well.
    int exclMinBins = 2;
    float sideCapDb = 4.0f;
    float sideCapFromHz = 2000.0f;
    float detectLowHz = 40.0f;
    float detectHighHz = 18000.0f;
    float smoothMs = 120.0f;
    float riseDbPerSec = 20.0f;
    // At these rates a change of 12 dB takes 0.6 s upwards and 0.5 s downwards.
    float fallDbPerSec = 24.0f;
    bool harmonicsOn = true;
    float candidateMinDb = 6.0f;
    int seriesMinMembers = 4;
    float seriesMinDensity = 0.7f;
    int seriesDenseMembers = 6;
    int maxPartials = 16;
    float seriesMinF0Hz = 50.0f;
    float partialTolBins = 0.5f;
    // 0.3 % of the frequency equals half a 23.4 Hz bin at about 3.9 kHz; below that the tolerance
    // in bins is the larger, above it this one.
    float partialTolRel = 0.003f;
    float inharmonicity = 0.0002f;
    float harmonicHoldMs = 250.0f;
    float lowSeriesMaxF0Hz = 70.0f;
    float likelihoodMark = 0.78f;
    float likelihoodRiseMs = 2500.0f;
    float likelihoodFallMs = 600.0f;
    bool tonalOn = true;
    float tonalTopHz = 250.0f;
    float tonalSpacingMs = 40.0f;
    float tonalWindowMs = 160.0f;
    float tonalCurvatureDb = 0.8f;
    float tonalStableShare = 0.85f;
    float lowHoldMs = 250.0f;
    float lowPeakDb = 24.0f;

    // Thresholds and peak cuts
    float selectivitySpanDb = 6.0f;
    // Also the time constant of StereoEngine's output trim, which raises anything under 0.1 ms to
    // 0.1 ms.
    float rampMs = 8.0f;
    float focusRolloffOct = 1.0f / 3.0f;
    float hardCutScale = 1.5f;
    float hardOnsetDropDb = 1.5f;
    float thresholdDb = 6.5f;
    float fullLawDb = 6.0f;
    // A cut of 12 dB leaves about a quarter of the amplitude.
    float maxCutDb = 12.0f;
    float onsetDb = 4.0f;
    float depthExponent = 1.2f;

    // Bass detector
    bool bassOn = true;
    int bassMinFft = 2048;
    float bassLowHz = 40.0f;
    float bassHighHz = 1200.0f;
    // A window of 1.4 s can separate tones roughly 0.7 Hz apart, where the 2048-point transform
    // has bins of 23.4 Hz at 48 kHz; the price is a much slower response.
    float bassWindowMs = 1400.0f;
    int bassOverlap = 8;
    float bassSlowMs = 2500.0f;
    float bassFastMs = 100.0f;
    float bassLowFloorDb = 4.0f;
    float bassFastMarginDb = 8.0f;
    float bassLowTopHz = 600.0f;
    float bassRefMinHz = 25.0f;
    float bassRefOctaves = 1.0f / 3.0f;
    float bassExclMinHz = 5.0f;
    float bassExclOctaves = 0.1f;
    float bassRiseDbPerSec = 60.0f;
    int bassWarmupAnalyses = 6;
    float bassMaxWidthBins = 1.0f;
    int bassMaxPeaks = 16;
    float peakHoldDecayDbPerSec = 8.0f;
    float decayRampLoDb = 8.0f;
    // Lo and Hi values form pairs; keep Lo below Hi so that the ramp between them has a width.
    float decayRampHiDb = 14.0f;
    float longAvgMs = 800.0f;
    float onsetRampLoDb = 6.0f;
    float onsetRampHiDb = 10.0f;
    bool bassHarmonicsOn = true;
    float bassSeriesMinF0Hz = 30.0f;
    float bassCandidateMinDb = 6.0f;
    int bassSeriesMinMembers = 4;
    float bassPartialTolBins = 0.6f;
    float bassPartialTolRel = 0.003f;
    float bassHarmonicHoldMs = 400.0f;
    float bassProtectHz = 6.0f;

    // Envelope path
    bool envelopeOn = true;
    float envBandHz[8] = { 400.0f, 700.0f, 1000.0f, 2000.0f, 3500.0f, 6000.0f, 10000.0f, 18000.0f };
    // Paired by index with the frequencies above, so 2000 Hz has weight 0.55 and 3500 Hz has 1.
    // Change both lists together.
    float envBandWeight[8] = { 0.0f, 0.08f, 0.2f, 0.55f, 1.0f, 1.0f, 0.88f, 0.7f };
    float envSmoothMs = 160.0f;
    float envCurrentMs = 0.0f;
    float envTransientDb = 2.8222f;
    float envTransientNegDb = 2.5f;
    float envTransientWidthDb = 1.0f;
    float envWideRatio = 1.4876f;
    int envExcessRadius = 3;
    float envUpdateMs = 10.0f;
    float envStepErb = 0.25f;
    float envWindowSoftErb = 12.0f;
    float envWindowMidErb = 0.6189f;
    float envWindowSharpErb = 0.15f;
    float envRefSoftErb = 24.0f;
    float envRefMidErb = 20.0f;
    float envRefSharpErb = 4.0f;
    int envFloorPasses = 3;
    float envDepthLo = 0.3704f;
    float envDepthHi = 1.0f;
    // An exponent of 1 leaves a power law linear.
    float envDepthExponent = 1.0f;
    float envFloorShiftDb = 2.8622f;
    bool envAverageDb = false;
    float envExcessScale = 0.9345f;
    float envCutScale = 0.8233f;
    float envHardScale = 1.45f;
    float envKneeOffsetDb = 0.733f;
    float envKneeRampDb = 1.0f;
    float envKneeWidthDb = 1.0f;
    float envCutExponent = 1.0f;
    float envCutRefDb = 1.0f;
    float envBiasScaleDb = 2.0f;
    float envBiasBins = 19.5f;
    float envSelectivityHiDb = 9.0f;
    float envSelectivityLoDb = 1.5f;
    float envLevelRefDb = -24.72f;
    float envDepthLevelDb = 87.7f;
    float envSaturationDb = 18.6f;
    int envLevelMode = 3;
    float envLevelMix = 0.451f;
    float envDepthRamp = 0.4f;
    float envDepthCurve = 0.7f;
    float envSoftplusDb = 5.5111f;
    float envMaxCutDb = 30.0f;
    float envAttackMs = 1.0f;
    float envAttackExponent = 2.4f;
    float envAttackScaleExp = 1.0f;
    float envSmoothScaleExp = 1.0f;
    float softLimitDb = 8.0f;
    float envReleaseMs = 80.0f;
    float shareLo = 0.5f;
    float shareHi = 0.7f;
    float shareSmoothMs = 300.0f;
    float gateDb = -22.31f;
    float gateRangeDb = 10.0f;
    float envHoldMs = 120.0f;
    float qRampLo = 12.0f;
    float qRampHi = 24.0f;
    float depthRampLo = 17.0f;
    float depthRampHi = 21.0f;
    float sharpMaxFactor = 4.0f;
    float gatedScaleDb = 3.0f;

    // Gain shaper
    float minHalfWidthBins = 3.0f;
    float flatTopFactor = 0.5f;
    int maxPeaks = 48;
    bool ballisticsOn = true;
    float attackMs = 40.0f;
    float releaseMs = 220.0f;
    bool slewOn = true;
    // Per millisecond, unlike the rates per second above: 0.3 is 300 dB/s, so 12 dB takes 40 ms
    // and a hop of 256 samples at 48 kHz allows 1.6 dB.
    float slewDbPerMs = 0.3f;
    bool curveSmoothOn = true;
};
} // namespace vesk
