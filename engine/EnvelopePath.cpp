/*
 * Turns a spectrum in dB into a gain curve per FFT bin that cuts regions standing out from their
 * surroundings. prepare lays out bands evenly spaced on the ERB scale and must run first, because
 * it sizes the buffers. analyze smooths the bin powers over time in two versions, averages them
 * into band levels and compares each level with a broader reference. The excess becomes a cut with
 * attack, hold and release, which is interpolated back to bins. The band passes share prefix-sum
 * buffers, so they must run one after another.
 */
#include "EnvelopePath.h"
#include "FastMath.h"
#include "OnePole.h"

#include <algorithm>
#include <cmath>

namespace vesk
{
namespace
{
// ERB number after Glasberg and Moore, and its inverse.
double erb(double hz)
{
    return 21.4 * std::log10(4.37 * hz / 1000.0 + 1.0);
}

double erbToHz(double e)
{
    return (std::pow(10.0, e / 21.4) - 1.0) / 4.37 * 1000.0;
}

// Width in Hz of one ERB around a frequency: at 1000 Hz it is 24.7 · 5.37, about 132.6 Hz.
double erbWidthHz(double hz)
{
    return 24.7 * (4.37 * hz / 1000.0 + 1.0);
}

// 1 / (bands in the box of radius r around each band), the box clipped to the grid.
void boxInverse(int r, std::vector<double>& inv)
{
    const int n = (int) inv.size();
    // With 10 bands and r = 2, band 0 sees bands 0 to 2 and gets 1/3, while band 5 sees 3 to 7 and
    // gets 1/5. The radius must match the one later given to boxMeans, or the means are scaled
    // wrongly.
    for (int j = 0; j < n; ++j)
        inv[(size_t) j] = 1.0 / (std::min(j + r, n - 1) - std::max(j - r, 0) + 1);
}

float smoothstep01(float x)
{
    x = std::min(std::max(x, 0.0f), 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// The frequency weight: 0 below the first breakpoint, linear in log frequency
// between breakpoints, the last weight from the last breakpoint on.
float weightAt(const Tuning& t, double hz)
{
    if (hz < t.envBandHz[0])
        return 0.0f;
    if (hz >= t.envBandHz[7])
        return t.envBandWeight[7];
    // Handled apart because two equal first breakpoints would otherwise give 0/0 in the logarithm
    // ratio below.
    if (hz == t.envBandHz[0])
        return t.envBandWeight[0];
    int k = 0;
    // Ends with hz above breakpoint k and not above k + 1, so the interval has a width even if
    // breakpoints repeat. With breakpoints 100 and 400 and weights 0.2 and 0.6, 200 Hz gives f =
    // 0.5 and weight 0.4.
    while (k < 6 && hz > t.envBandHz[k + 1])
        ++k;
    const double f = std::log(hz / t.envBandHz[k]) / std::log((double) t.envBandHz[k + 1] / t.envBandHz[k]);
    return (float) (t.envBandWeight[k] + (t.envBandWeight[k + 1] - t.envBandWeight[k]) * f);
}
} // namespace

void EnvelopePath::prepare(int N, double sampleRate, const Tuning& t, int samplesPerDecision)
{
    tuning = t;
    active = tuning.envelopeOn;
    bins = N / 2 + 1;
    binHz = sampleRate / N;
    // The cut range stays clear of the lowest two bins and of the top of the spectrum. lowBin can
    // end up above highBin, and analyze then leaves the excess and gain curves at zero.
    lowBin = std::max((int) std::ceil(tuning.envBandHz[0] / binHz), 2);
    const double top = std::min(0.45 * sampleRate, (double) tuning.detectHighHz);
    highBin = std::min(N / 2 - 2, (int) std::floor(top / binHz));

    // The lower limit keeps the divisions by erbStep finite and bounds the number of bands.
    erbStep = std::max((double) tuning.envStepErb, 0.05);
    const double erbLow = erb(std::max(0.8 * tuning.detectLowHz, binHz));
    const double erbTop = std::min(erb(top) + 1.0, erb(0.5 * sampleRate - 2.0 * binHz));
    const double steps = std::ceil((erbTop - erbLow) / erbStep);
    // Interpolation reads a band and its upper neighbour, so at least two bands must exist. A span
    // of 30.2 ERB at a step of 0.5 gives 61 steps and 62 bands, the last one held at erbTop.
    bandCount = steps < 2.0 ? 2 : (int) steps + 1;

    const auto nb = (size_t) bandCount;
    bandCentreHz.resize(nb);
    bandOffsetDb.resize(nb);
    bandWeight.resize(nb);
    // Power scale of 4/N², that is 2/N in amplitude; for N = 1024 it is about -54.2 dB.
    const double transformScaleDb = 10.0 * std::log10(4.0 / ((double) N * N));
    for (size_t i = 0; i < nb; ++i)
    {
        const double centre = erbToHz(std::min(erbLow + (double) i * erbStep, erbTop));
        bandCentreHz[i] = centre;
        // Adding the ERB width counted in bins turns a mean level per bin into a level for the
        // whole band: a band 5.66 bins wide gains about 7.5 dB.
        bandOffsetDb[i] = (float) (10.0 * std::log10(erbWidthHz(centre) / binHz) + transformScaleDb);
        bandWeight[i] = weightAt(tuning, centre);
    }

    const auto nk = (size_t) bins;
    bandIndex.resize(nk);
    bandFrac.resize(nk);
    binWeight.resize(nk);
    for (size_t k = 0; k < nk; ++k)
    {
        const double p = (erb(std::max((double) k * binHz, 1.0)) - erbLow) / erbStep;
        // The cap at bandCount - 2 keeps j + 1 valid. Bins below the grid get frac 0 and so the
        // first band's value; bins above it get frac 1 and the last band's.
        const int j = std::min(std::max((int) std::floor(p), 0), bandCount - 2);
        const float frac = (float) std::min(std::max(p - j, 0.0), 1.0);
        bandIndex[k] = j;
        bandFrac[k] = frac;
        binWeight[k] = bandWeight[(size_t) j] + (bandWeight[(size_t) j + 1] - bandWeight[(size_t) j]) * frac;
    }
    // bandStart[j] becomes the first bin whose band index is at least j, or bins if there is none.
    // The indices never fall as k rises, so k need not restart. A band that holds no bin shares
    // its start with the next one, which gives interpolate an empty run.
    bandStart.assign(nb, bins);
    for (int j = 0, k = 0; j < bandCount; ++j)
    {
        while (k < bins && bandIndex[(size_t) k] < j)
            ++k;
        bandStart[(size_t) j] = k;
    }

    const double decisionMs = samplesPerDecision * 1000.0 / sampleRate;
    // Updates happen on whole decisions only, so the real step is recomputed. 512 samples at 48
    // kHz are 10.67 ms; a wanted 20 ms rounds to 2 decisions and stepMs becomes 21.33. Every time
    // constant derives from stepMs, so setScales must come after this.
    every = std::max(1, (int) std::lround(tuning.envUpdateMs / decisionMs));
    stepMs = every * decisionMs;
    currentCoef = onePole(stepMs, tuning.envCurrentMs);
    setScales(1.0f, 1.0f);
    // The value -1 differs from any ordinary scale, so the first update computes the coefficients
    // again from the actual parameters.
    attackSeen = -1.0f;
    releaseSeen = -1.0f;

    for (auto* v : { &narrowFirst, &narrowLast, &wideFirst, &wideLast })
        v->assign(nb, 0);
    for (auto* v : { &narrowInv, &wideInv, &biasDb })
        v->assign(nb, 0.0f);
    refInv.assign(nb, 1.0);
    excessInv.assign(nb, 1.0);
    boxInverse(tuning.envExcessRadius, excessInv);
    // Needs the band centres, erbStep and the window arrays from above. sharpnessSeen records the
    // same value, so analyze recomputes the windows only for another sharpness.
    setWindows(0.5f);
    sharpnessSeen = 0.5f;

    smoothedPower.assign(nk, 0.0f);
    currentPower.assign(nk, 0.0f);
    amountCurve.assign(nk, 0.0f);
    excessCurve.assign(nk, 0.0f);
    gainCurve.assign(nk, 0.0f);
    binPrefix.assign(nk + 1, 0.0);
    binScratch.assign(nk, 0.0f);
    bandPrefix.assign(nb + 1, 0.0);
    bandPrefix2.assign(nb + 1, 0.0);
    for (auto* v : { &smoothLevel, &currentLevel, &smoothRef, &currentRef, &smoothFloor, &currentFloor, &transient,
                     &bandExcess, &bandAmount, &bandCut, &bandGain })
        v->assign(nb, 0.0f);
    holdLeft.assign(nb, 0);
    level = -200.0f;
    gate = 1.0f;
    reset();
}

void EnvelopePath::reset()
{
    // The smoothers are not cleared here: firstUpdate makes the next update overwrite them with
    // the current spectrum. The zeroed counter makes the next analyze call an update. level and
    // gate keep their values.
    firstUpdate = true;
    updateCounter = 0;
    for (auto* v : { &bandExcess, &bandAmount, &bandCut, &bandGain, &amountCurve, &excessCurve, &gainCurve })
        std::fill(v->begin(), v->end(), 0.0f);
    std::fill(holdLeft.begin(), holdLeft.end(), 0);
}

// Rederives everything that depends on the attack and release scales, for the step length fixed in
// prepare. The scales are held at 0.01 or more, so the powers and time constants never start from
// zero or a negative scale.
void EnvelopePath::setScales(float attackScale, float releaseScale)
{
    const double a = std::max(attackScale, 0.01f);
    const double r = std::max(releaseScale, 0.01f);
    attackCoef = onePole(stepMs, tuning.envAttackMs * std::pow(a, (double) tuning.envAttackExponent));
    releaseCoef = onePole(stepMs, tuning.envReleaseMs * r);
    // The hold is counted in updates: 50 ms at release scale 2 and a step of 21.33 ms is 4.69,
    // rounded to 5. A short hold may round to 0, and release then starts at once.
    holdCount = (int) std::lround(r * tuning.envHoldMs / stepMs);

    // Only attack scales below 1 alter the spectral smoothing time and the transient threshold;
    // slower attacks leave both at their tuned values.
    const double clamped = std::min(a, 1.0);
    const bool faster = clamped < 1.0;
    double tau = tuning.envSmoothMs;
    if (faster && tuning.envSmoothScaleExp != 0.0f)
        tau *= std::pow(clamped, (double) tuning.envSmoothScaleExp);
    smoothCoef = onePole(stepMs, tau);
    transientScale = faster && tuning.envAttackScaleExp != 0.0f ? (float) std::pow(clamped, (double) tuning.envAttackScaleExp) : 1.0f;
}

// Sets the averaging windows and the reference radius from sharpness, in two halves that meet at
// the middle setting. Sharpness 0.25 lies halfway from soft to mid and 0.75 halfway from mid to
// sharp, measured as ratios, so the tuned widths must be positive.
void EnvelopePath::setWindows(float sharpness)
{
    const double s = std::min(std::max((double) sharpness, 0.0), 1.0);
    const bool soft = s < 0.5;
    const double p = soft ? 2.0 * s : 2.0 * s - 1.0;
    const double a = soft ? tuning.envWindowSoftErb : tuning.envWindowMidErb;
    const double b = soft ? tuning.envWindowMidErb : tuning.envWindowSharpErb;
    const double r0 = soft ? tuning.envRefSoftErb : tuning.envRefMidErb;
    const double r1 = soft ? tuning.envRefMidErb : tuning.envRefSharpErb;
    const double halfErb = 0.5 * a * std::pow(b / a, p);

    // Both ends stay within bins 1 to bins - 2, the range that bandLevels sums, and last never
    // falls below first, so the count is at least 1. A centre of 10 with half 0.5 rounds to bins
    // 10 and 11 and returns 1/2.
    const auto window = [this](double centreBin, double half, int& first, int& last) {
        first = std::min(std::max((int) std::lround(centreBin - half), 1), bins - 2);
        last = std::max(std::min(std::max((int) std::lround(centreBin + half), 1), bins - 2), first);
        return 1.0f / (float) (last - first + 1);
    };
    for (size_t j = 0; j < (size_t) bandCount; ++j)
    {
        const double width = erbWidthHz(bandCentreHz[j]);
        const double narrow = std::max(width * halfErb / binHz, 0.5);
        const double wide = std::max(width * tuning.envWideRatio * halfErb / binHz, 0.5);
        const double m = bandCentreHz[j] / binHz;
        narrowInv[j] = window(m, narrow, narrowFirst[j], narrowLast[j]);
        wideInv[j] = window(m, wide, wideFirst[j], wideLast[j]);
        const double narrowBins = narrowLast[j] - narrowFirst[j] + 1;
        // Narrow windows average few bins and fluctuate more, so they get a higher knee. A window
        // with a quarter of envBiasBins gives sqrt(4) - 1 = 1, the full envBiasScaleDb; one with
        // envBiasBins or more gives 0.
        biasDb[j] = (float) (std::max(std::sqrt(tuning.envBiasBins / narrowBins) - 1.0, 0.0) * tuning.envBiasScaleDb);
    }
    const double refErb = std::pow(r1 / r0, p) * r0;
    // A box of radius r spans 2r + 1 bands: a quotient of 9 gives radius 4. refInv must be
    // refreshed with the radius, since refSmooth and refSmooth2 use them as a pair.
    refRadius = std::max(1, (int) std::lround((refErb / (erbStep * 1.18) - 1.0) * 0.5));
    boxInverse(refRadius, refInv);
}

namespace
{
// out[j] = (prefix[min(j + r, n - 1) + 1] - prefix[max(j - r, 0)]) · inv[j], with the
// clipped ends apart so that the interior runs without index clamps.
void boxMeans(const double* prefix, float* out, int n, int r, const double* inv)
{
    // A radius as large as the grid makes head and tail both n, so the first loop does all the
    // work and no index leaves the prefix array.
    const int head = std::min(r, n);
    const int tail = std::max(n - r, head);
    for (int j = 0; j < head; ++j)
        out[j] = (float) ((prefix[std::min(j + r, n - 1) + 1] - prefix[0]) * inv[j]);
    for (int j = head; j < tail; ++j)
        out[j] = (float) ((prefix[j + r + 1] - prefix[j - r]) * inv[j]);
    for (int j = tail; j < n; ++j)
        out[j] = (float) ((prefix[n] - prefix[std::max(j - r, 0)]) * inv[j]);
}
} // namespace

// The prefix sums are complete before any output is written, so in and out may be the same array.
// prefix[0] stays 0 from prepare.
void EnvelopePath::boxPass(const float* in, float* out, int radius, const double* inv)
{
    double* prefix = bandPrefix.data();
    double sum = 0.0;
    for (int j = 0; j < bandCount; ++j)
        prefix[j + 1] = sum += in[j];
    boxMeans(prefix, out, bandCount, radius, inv);
}

// Two curves in one loop, so that their two running sums overlap in time.
void EnvelopePath::boxPass2(const float* a, float* outA, const float* b, float* outB, int radius, const double* inv)
{
    double* pa = bandPrefix.data();
    double* pb = bandPrefix2.data();
    double sumA = 0.0;
    double sumB = 0.0;
    for (int j = 0; j < bandCount; ++j)
    {
        pa[j + 1] = sumA += a[j];
        pb[j + 1] = sumB += b[j];
    }
    boxMeans(pa, outA, bandCount, radius, inv);
    boxMeans(pb, outB, bandCount, radius, inv);
}

// Three box passes approximate a bell-shaped smoothing at a cost that does not grow with the
// radius.
void EnvelopePath::refSmooth(const float* in, float* out, float* scratch)
{
    boxPass(in, scratch, refRadius, refInv.data());
    boxPass(scratch, scratch, refRadius, refInv.data());
    boxPass(scratch, out, refRadius, refInv.data());
}

void EnvelopePath::refSmooth2(const float* a, float* outA, const float* b, float* outB)
{
    boxPass2(a, outA, b, outB, refRadius, refInv.data());
    boxPass2(outA, outA, outB, outB, refRadius, refInv.data());
    boxPass2(outA, outA, outB, outB, refRadius, refInv.data());
}

// Averages bins into bands with one running sum, so wide windows cost no more than narrow ones. In
// dB mode it averages the bin levels, which weakens single peaks; otherwise it averages power and
// converts afterwards. The 1e-20 keeps the logarithm finite for silent bins.
void EnvelopePath::bandLevels(const std::vector<float>& power, const std::vector<int>& first, const std::vector<int>& last,
                              const std::vector<float>& inv, std::vector<float>& out)
{
    const bool inDb = tuning.envAverageDb;
    // binPrefix[k + 1] holds the sum of bins 1 to k; binPrefix[1] stays 0 from prepare, so a
    // window may start at bin 1.
    for (int k = 1; k <= bins - 2; ++k)
    {
        const float p = power[(size_t) k];
        binPrefix[(size_t) k + 1] = binPrefix[(size_t) k] + (inDb ? fastDb(p + 1e-20f) : p);
    }
    for (size_t j = 0; j < (size_t) bandCount; ++j)
    {
        const float mean = (float) (binPrefix[(size_t) last[j] + 1] - binPrefix[(size_t) first[j]]) * inv[j];
        out[j] = inDb ? mean : fastDb(mean + 1e-20f);
    }
}

// Band by band, so that the bins between two bands run as one plain loop.
void EnvelopePath::interpolate(const float* band, float* out, int from, int to) const
{
    // The band index is at most bandCount - 2, so reading band j + 1 and start[j + 1] stays in
    // bounds. Values of out outside from to to are left alone.
    const int* const start = bandStart.data();
    const float* const frac = bandFrac.data();
    for (int j = bandIndex[(size_t) from]; j <= bandIndex[(size_t) to]; ++j)
    {
        const float base = band[j];
        const float step = band[j + 1] - band[j];
        const int last = std::min(to, start[j + 1] - 1);
        for (int k = std::max(from, start[j]); k <= last; ++k)
            out[k] = base + step * frac[k];
    }
}

// Runs one update on every every-th call; in between, the curves keep their last values.
// sensitivity may be null; otherwise it must hold a dB offset for each bin.
void EnvelopePath::analyze(const float* spectrumDb, const Params& params, const float* sensitivity)
{
    if (!active)
        return;
    // The counter is tested before it grows, so the first call after reset updates; with every =
    // 2, calls 1, 3 and 5 do.
    if (updateCounter++ % every != 0)
        return;

    if (params.attackScale != attackSeen || params.releaseScale != releaseSeen)
    {
        attackSeen = params.attackScale;
        releaseSeen = params.releaseScale;
        setScales(attackSeen, releaseSeen);
    }
    if (params.sharpness != sharpnessSeen)
    {
        sharpnessSeen = params.sharpness;
        setWindows(sharpnessSeen);
    }

    // The first update after a reset starts both smoothers at the current spectrum.
    const float keepSmoothed = firstUpdate ? 0.0f : 1.0f - smoothCoef;
    const float keepCurrent = firstUpdate ? 0.0f : 1.0f - currentCoef;
    const int last = bins - 2;
    float* __restrict exponent = binScratch.data();
    float* __restrict smoothed = smoothedPower.data();
    float* __restrict current = currentPower.data();
    for (int k = 1; k <= last; ++k)
        exponent[k] = dbToExp2(spectrumDb[k]);
    for (int k = 1; k <= last; ++k)
    {
        const float p = fastExp2(exponent[k]);
        // A stored 2 with a new power of 1 and a keep factor of 0.9 becomes 1.9.
        smoothed[k] = p + (smoothed[k] - p) * keepSmoothed;
        current[k] = p + (current[k] - p) * keepCurrent;
    }
    firstUpdate = false;

    bandLevels(smoothedPower, narrowFirst, narrowLast, narrowInv, smoothLevel);
    bandLevels(currentPower, wideFirst, wideLast, wideInv, currentLevel);

    const float depth = std::min(std::max(params.depth, 0.0f), 1.0f);
    // Maps depth to 0 to 1 between the two limits: with limits 0.4 and 0.8, a depth of 0.6 gives
    // 0.5.
    float floorBlend = std::min(std::max((depth - tuning.envDepthLo) / std::max(tuning.envDepthHi - tuning.envDepthLo, 0.001f), 0.0f), 1.0f);
    if (tuning.envDepthExponent != 1.0f)
        floorBlend = std::pow(floorBlend, tuning.envDepthExponent);

    refSmooth2(smoothLevel.data(), smoothRef.data(), currentLevel.data(), currentRef.data());
    if (floorBlend > 0.0f && tuning.envFloorPasses > 0)
    {
        std::copy(smoothRef.begin(), smoothRef.end(), smoothFloor.begin());
        std::copy(currentRef.begin(), currentRef.end(), currentFloor.begin());
        // Clipping the reference to the level and smoothing again pulls it towards the valleys, so
        // a peak lifts its own reference less. A reference of 4 under a peak of 10 stays 4, but 2
        // over a valley of 0 drops to 0.
        for (int pass = 0; pass < tuning.envFloorPasses; ++pass)
        {
            for (size_t j = 0; j < (size_t) bandCount; ++j)
            {
                smoothFloor[j] = std::min(smoothFloor[j], smoothLevel[j]);
                currentFloor[j] = std::min(currentFloor[j], currentLevel[j]);
            }
            refSmooth2(smoothFloor.data(), smoothFloor.data(), currentFloor.data(), currentFloor.data());
        }
        for (size_t j = 0; j < (size_t) bandCount; ++j)
        {
            smoothRef[j] += (smoothFloor[j] - smoothRef[j]) * floorBlend;
            currentRef[j] += (currentFloor[j] - currentRef[j]) * floorBlend;
        }
    }

    const float h = std::min(depth / std::max(tuning.envDepthRamp, 0.001f), 1.0f);
    float depthAmount = h * h * (3.0f - 2.0f * h);
    if (tuning.envDepthCurve != 1.0f)
        depthAmount = std::pow(depthAmount, tuning.envDepthCurve);

    gate = 1.0f;
    // With a centre of -60 and a range of 20, a level of -70 closes the gate, -60 gives 0.5 and
    // -50 opens it. More depth lowers the centre.
    if (tuning.gateRangeDb > 0.0f)
        gate = smoothstep01((level - (tuning.gateDb - tuning.envDepthLevelDb * depth)) / tuning.gateRangeDb + 0.5f);

    // How much more a band stands out now than in the smoothed spectrum: 12 over a reference of 5
    // against 8 over 6 gives 7 - 2 = 5 dB.
    for (size_t j = 0; j < (size_t) bandCount; ++j)
        transient[j] = (currentLevel[j] - currentRef[j]) - (smoothLevel[j] - smoothRef[j]);
    if (tuning.envExcessRadius >= 1)
        boxPass(transient.data(), transient.data(), tuning.envExcessRadius, excessInv.data());

    const float selectivity = params.selectivity;
    // Selectivity 0.5 is neutral; 1 raises the knee by envSelectivityHiDb and 0 lowers it by
    // envSelectivityLoDb.
    const float selectivityShift = (selectivity - 0.5f) * 2.0f
                                   * (selectivity >= 0.5f ? tuning.envSelectivityHiDb : tuning.envSelectivityLoDb);
    // The 0.6931472 is ln 2. It places a band at the depth-adjusted reference level at half amount
    // when softplus is off, since 1 - exp(-ln 2) = 0.5.
    const float threshold = tuning.envLevelRefDb - tuning.envDepthLevelDb * depth - 0.6931472f * tuning.envSaturationDb;
    const float transientWidth = std::max(tuning.envTransientWidthDb, 0.05f);
    const float saturation = std::max(tuning.envSaturationDb, 0.1f);
    const float excessScale = std::max(tuning.envExcessScale, 0.05f);
    const float kneeRamp = std::max(tuning.envKneeRampDb, 0.05f);
    const float kneeWidth = tuning.envKneeWidthDb;
    const float cutScale = tuning.envCutScale * (params.hardMode ? tuning.envHardScale : 1.0f);
    for (size_t j = 0; j < (size_t) bandCount; ++j)
    {
        const float d = transient[j];
        const float y = (d >= 0.0f ? d - transientScale * tuning.envTransientDb : -d - tuning.envTransientNegDb) / transientWidth;
        const float transientGate = smoothstep01(y);

        float e;
        switch (tuning.envLevelMode)
        {
            case 0: e = std::max(smoothRef[j], currentRef[j]); break;
            case 1: e = smoothRef[j]; break;
            case 2: e = currentRef[j]; break;
            default: e = currentRef[j] + tuning.envLevelMix * (currentLevel[j] - currentRef[j]); break;
        }
        e += bandOffsetDb[j];
        if (sensitivity != nullptr)
        {
            const long at = std::lround(bandCentreHz[j] / binHz);
            e += sensitivity[std::min(std::max(at, 0L), (long) bins - 1)];
        }
        e -= threshold;
        float x;
        if (tuning.envSoftplusDb > 0.0f)
            x = tuning.envSoftplusDb * std::log(1.0f + std::exp(std::min(e / tuning.envSoftplusDb, 30.0f)));
        else
            x = std::max(e, 0.0f);
        const float amount = depthAmount * gate * (1.0f - std::exp(-x / saturation));

        // With the gate closed only the smoothed excess counts. With it fully open the smoothed
        // part cancels, apart from the averaging across bands, and the current excess remains.
        const float excess = d * transientGate + (smoothLevel[j] - smoothRef[j]);
        const float offset = tuning.envKneeOffsetDb + biasDb[j];
        const float n = excess / excessScale - selectivityShift - tuning.envFloorShiftDb * floorBlend - offset;
        float k;
        // A quadratic joins the two straight parts without a step: for width 4, n = 0 gives 0.5
        // and n = 2 gives 2 from either side. With width 0 the first two cases cover every finite
        // n, so the division is not reached.
        if (n <= -0.5f * kneeWidth)
            k = 0.0f;
        else if (n >= 0.5f * kneeWidth)
            k = n;
        else
            k = (n + 0.5f * kneeWidth) * (n + 0.5f * kneeWidth) / (2.0f * kneeWidth);
        // The offset delays the start of the cut but is paid back over kneeRamp: with offset 2 and
        // ramp 1, k = 0.5 gives 1.5 and k = 3 gives 5.
        float over = k + offset * std::min(k / kneeRamp, 1.0f);
        // Bends the cut around envCutRefDb, which maps to itself: with reference 6 and exponent
        // 0.5, 24 becomes 12. The test keeps negative values out of pow.
        if (tuning.envCutExponent != 1.0f && over > 0.0f)
            over = tuning.envCutRefDb * std::pow(over / tuning.envCutRefDb, tuning.envCutExponent);

        bandAmount[j] = amount;
        bandExcess[j] = excess;
        bandCut[j] = std::min(cutScale * amount * bandWeight[j] * over, tuning.envMaxCutDb);
    }

    for (size_t j = 0; j < (size_t) bandCount; ++j)
    {
        const float target = -bandCut[j];
        float& g = bandGain[j];
        // Any move to a deeper cut reloads the hold, so release waits until holdCount updates have
        // passed without one. From 0 with target -6 and coefficient 0.5, the gain goes to -3, then
        // -4.5.
        if (g > target)
        {
            holdLeft[j] = holdCount;
            g += (target - g) * attackCoef;
        }
        else if (holdLeft[j] > 0)
            --holdLeft[j];
        else
            g += (target - g) * releaseCoef;
        // Ends the slow approach to zero with an exact 0 and keeps the gain from ever being
        // positive.
        if (g > -0.005f)
            g = 0.0f;
    }

    interpolate(bandAmount.data(), amountCurve.data(), 0, bins - 1);
    // amountCurve covers all bins, but the other two are written only in the cut range and keep
    // the zeros from reset elsewhere.
    if (lowBin <= highBin)
    {
        interpolate(bandExcess.data(), excessCurve.data(), lowBin, highBin);
        interpolate(bandGain.data(), gainCurve.data(), lowBin, highBin);
    }
}
} // namespace vesk
