#pragma once

#include "Records.h"
#include "Tuning.h"

#include <cstdint>
#include <vector>

namespace vesk
{
// Broadband cut of bands that stand out of a smoothed spectral envelope, on a
// grid of bands a quarter ERB apart, weighted by frequency. Besides its own cut
// it yields the per-bin amount that scales the gated peak cuts of the gain
// shaper, and the level gate.
class EnvelopePath
{
public:
    void prepare(int N, double sampleRate, const Tuning& tuning, int samplesPerDecision);
    void reset();
    void setWindows(float sharpness);

    // Three box passes of radius refRadius over the band grid; in and out may be
    // the same array, scratch receives the two-pass result.
    void refSmooth(const float* in, float* out, float* scratch);
    void refSmooth2(const float* a, float* outA, const float* b, float* outB);

    // One update on a decision frame; spectrumDb has bins entries, sensitivity
    // (per bin, dB) may be null.
    void analyze(const float* spectrumDb, const Params& params, const float* sensitivity);

    Tuning tuning;
    bool active = false;
    int bins = 0;
    double binHz = 0.0;
    int lowBin = 0;  // first bin that receives a cut
    int highBin = 0; // last bin that receives a cut

    int bandCount = 0;
    std::vector<double> bandCentreHz;
    std::vector<float> bandOffsetDb;
    std::vector<float> bandWeight;

    std::vector<int> bandIndex; // per bin: the lower of the two bands it lies between
    std::vector<int> bandStart; // per band: the first bin whose lower band it is or lies above
    std::vector<float> bandFrac;
    std::vector<float> binWeight;

    int every = 1; // decisions per update
    double stepMs = 0.0;
    float smoothCoef = 1.0f;
    float currentCoef = 1.0f;
    float attackCoef = 1.0f;
    float releaseCoef = 1.0f;
    int holdCount = 0;

    // Band windows as first and last bin and 1 / bin count.
    std::vector<int> narrowFirst, narrowLast, wideFirst, wideLast;
    std::vector<float> narrowInv, wideInv;
    std::vector<float> biasDb;
    int refRadius = 1;

    std::vector<float> smoothedPower;
    std::vector<float> currentPower;

    std::vector<float> amountCurve; // 0 … 1, every bin
    std::vector<float> excessCurve; // dB, lowBin … highBin
    std::vector<float> gainCurve;   // dB, 0 or below, lowBin … highBin

    float level = -200.0f; // input level in dB, written by the channel engine
    float gate = 1.0f;

private:
    void setScales(float attackScale, float releaseScale);
    // out[k] for bins from … to, linear between the two bands each bin lies between.
    void interpolate(const float* band, float* out, int from, int to) const;
    // Box means over bands j - radius … j + radius clipped to the grid; inv: 1 / count per band.
    void boxPass(const float* in, float* out, int radius, const double* inv);
    void boxPass2(const float* a, float* outA, const float* b, float* outB, int radius, const double* inv);
    // Per band: the window mean of a per-bin power in dB.
    void bandLevels(const std::vector<float>& power, const std::vector<int>& first, const std::vector<int>& last,
                    const std::vector<float>& inv, std::vector<float>& out);

    double erbStep = 0.25;
    bool firstUpdate = true;
    std::int64_t updateCounter = 0;
    float attackSeen = -1.0f;
    float releaseSeen = -1.0f;
    float sharpnessSeen = 0.5f;
    float transientScale = 1.0f; // the attack scale's share of the rising transient dead zone

    std::vector<double> binPrefix;  // bins + 1
    std::vector<float> binScratch;
    std::vector<double> bandPrefix, bandPrefix2; // bandCount + 1
    std::vector<double> refInv, excessInv;

    // Per band: smoothed and current level, their references, lower envelopes,
    // transient excess, results and the gain state.
    std::vector<float> smoothLevel, currentLevel;
    std::vector<float> smoothRef, currentRef;
    std::vector<float> smoothFloor, currentFloor;
    std::vector<float> transient;
    std::vector<float> bandExcess, bandAmount, bandCut, bandGain;
    std::vector<int> holdLeft;
};
} // namespace vesk
