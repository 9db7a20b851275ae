/*
 * Turns successive dB spectra into a per-bin cut depth and a list of peaks. prepare derives bin
 * ranges, steps and hold counts; after it the caller sets lowZoneTop and markLimit, calls analyze
 * once per decision and may then call findPeaks, which reads what analyze left behind. analyze
 * smooths the spectrum over time, compares each bin with the mean of its surroundings to get its
 * prominence, and slews that into depth. Bins marked in lowMarks or harmonicMarks have their
 * slewed depth held at zero. Low marks count down in decisions, and those markTonal sets act on
 * the depths of the next update.
 */
#include "Detector.h"
#include "PeakPicking.h"

#include <algorithm>
#include <cmath>

namespace vesk
{
namespace
{
constexpr int maxPeakCandidates = 64;
constexpr int peakWidthReach = 48;
constexpr float maxDepthDb = 60.0f;

// Every index of a mark table that low-zone bin u may reach, within bins and markLimit.
void markAround(std::vector<int>& marks, int u, int bins, int markLimit, int hold)
{
    // max keeps a longer remaining hold from being shortened. Each target bin is tested by itself:
    // with markLimit 20, bin 20 marks 19 and 20 but leaves 21 alone.
    if (u >= 2 && u <= bins && u - 1 <= markLimit)
        marks[(size_t) u - 1] = std::max(marks[(size_t) u - 1], hold);
    if (u < bins && u <= markLimit)
        marks[(size_t) u] = std::max(marks[(size_t) u], hold);
    if (u + 1 < bins && u < markLimit)
        marks[(size_t) u + 1] = std::max(marks[(size_t) u + 1], hold);
}
} // namespace

void Detector::prepare(int fftSize, double sampleRate, const Tuning& t, int samplesPerDecision)
{
    tuning = t;
    const int n = fftSize;
    // Time between two analyze calls. The steps, coefficients and holds below are converted to it,
    // so calling at another pace changes their real durations.
    const double secondsPerDecision = samplesPerDecision / sampleRate;
    bins = n / 2 + 1;
    binHz = (float) (sampleRate / n);
    // At least 2, and highBin at most bins - 3, so neighbour reads at either end stay inside the
    // spectrum. At 48000 Hz and n = 2048 a bin is 23.4 Hz wide, so a 100 Hz limit gives ceil(4.27)
    // = 5.
    lowBin = std::max((int) std::ceil(tuning.detectLowHz / binHz), 2);
    const float topHz = std::min(0.45f * (float) sampleRate, tuning.detectHighHz);
    highBin = std::min(n / 2 - 2, (int) std::floor(topHz / binHz));

    const double r = std::pow(2.0, (double) tuning.refOctaves);
    const double e = std::pow(2.0, (double) tuning.exclOctaves);
    refLo.assign((size_t) bins, 0);
    refHi.assign((size_t) bins, 0);
    exclLo.assign((size_t) bins, 0);
    exclHi.assign((size_t) bins, 0);
    sideCapped.assign((size_t) bins, 0);
    inverses.assign(3 * (size_t) bins, 0.0);
    for (int i = 0; i < bins; ++i)
    {
        const float hz = (float) i * binHz;
        int widen = 0;
        // The widening shrinks linearly to nothing at refLowWidenTopHz: with a widening of 200 Hz,
        // a top of 400 Hz and 20 Hz bins, the bin at 100 Hz gets 0.75 * 200 / 20 = 7.5, rounded to
        // 8.
        if (tuning.refLowWidenHz > 0.0f && hz < tuning.refLowWidenTopHz)
            widen = (int) std::lroundf((1.0f - hz / tuning.refLowWidenTopHz) * tuning.refLowWidenHz / binHz);
        const int half = std::max(widen, tuning.refMinBins);
        // The octave ratio makes the range grow with frequency, and the minimum in bins takes over
        // where the ratio spans too few. Bin 100 with r = 2 reaches 50 … 200. Starting at 1 keeps
        // bin 0 out of the averages.
        refLo[(size_t) i] = std::max(1, std::min(i - half, (int) std::floor(i / r)));
        refHi[(size_t) i] = std::min(bins - 1, std::max(i + half, (int) std::ceil(i * r)));
        exclLo[(size_t) i] = std::max(1, std::min(i - tuning.exclMinBins, (int) std::floor(i / e)));
        exclHi[(size_t) i] = std::min(bins - 1, std::max(i + tuning.exclMinBins, (int) std::ceil(i * e)));
        // An empty range gets 0 instead of a division by zero.
        const auto inverse = [](int count) { return count > 0 ? 1.0 / count : 0.0; };
        const size_t u = (size_t) i;
        inverses[3 * u] = inverse((refHi[u] - refLo[u] + 1) - (exclHi[u] - exclLo[u] + 1));
        inverses[3 * u + 1] = inverse(exclLo[u] - refLo[u]);
        inverses[3 * u + 2] = inverse(refHi[u] - exclHi[u]);
        sideCapped[(size_t) i] = tuning.sideCapDb > 0.0f && hz >= tuning.sideCapFromHz && exclLo[(size_t) i] - refLo[(size_t) i] >= 2
                                 && refHi[(size_t) i] - exclHi[(size_t) i] >= 2;
    }

    riseStep = (float) (tuning.riseDbPerSec * secondsPerDecision);
    fallStep = (float) (tuning.fallDbPerSec * secondsPerDecision);
    holdDecay = (float) (tuning.peakHoldDecayDbPerSec * secondsPerDecision);
    smoothCoef = tuning.smoothMs <= 0.0f ? 1.0f : (float) (1.0 - std::exp(-1000.0 * secondsPerDecision / tuning.smoothMs));
    longCoef = (float) (1.0 - std::exp(-1000.0 * secondsPerDecision / std::max(tuning.longAvgMs, 1.0f)));
    riseCoef = (float) (1.0 - std::exp(-1000.0 * secondsPerDecision / std::max(tuning.likelihoodRiseMs, 1.0f)));
    fallCoef = (float) (1.0 - std::exp(-1000.0 * secondsPerDecision / std::max(tuning.likelihoodFallMs, 1.0f)));
    lowHold = std::max(1L, std::lround(tuning.lowHoldMs * 0.001 * sampleRate / samplesPerDecision));
    harmonicHold = std::max(1L, std::lround(tuning.harmonicHoldMs * 0.001 * sampleRate / samplesPerDecision));
    harmonicMarkingOn = tuning.likelihoodMark > 0.0f && tuning.harmonicsOn;

    // With tonalOn off the top lies just below lowBin, so tonalCount becomes 0, the rings stay
    // empty and markTonal returns at once.
    tonalTopBin = tuning.tonalOn ? std::min((int) std::floor(tuning.tonalTopHz / binHz), highBin) : lowBin - 1;
    tonalCount = std::max(0, tonalTopBin - lowBin + 1);
    spacing = std::max(1L, std::lround(tuning.tonalSpacingMs * 0.001 / secondsPerDecision));
    window = std::max(1L, std::lround(tuning.tonalWindowMs * 0.001 / secondsPerDecision));
    // Rounded up so that the share is fully reached: 0.75 of a window of 10 needs 8 stable
    // updates.
    need = std::max(1, (int) std::ceil((float) window * tuning.tonalStableShare));

    const size_t b = (size_t) bins;
    smoothed.assign(b, 0.0f);
    peakHold.assign(b, 0.0f);
    longAverage.assign(b, 0.0f);
    prominence.assign(b, 0.0f);
    ground.assign(b, 0.0f);
    slewedDepth.assign(b, 0.0f);
    depth.assign(b, 0.0f);
    likelihood.assign(b, 1.0f);
    harmonicMarks.assign(b, 0);
    lowMarks.assign(b, 0);
    membership.assign(b, 0);
    prefix.assign(b + 1, 0.0);
    // The extra row lets the current levels be written without losing those from 2 * spacing
    // updates ago.
    levelRing.assign((size_t) (2 * spacing + 1) * (size_t) tonalCount, 0.0f);
    stableRing.assign((size_t) window * (size_t) tonalCount, 0);
    stableCount.assign((size_t) tonalCount, 0);

    candidates.assign(49, Cand {});
    rankSlots.assign((size_t) std::max(tuning.maxPartials, 0) + 1, -1);
    lowFlags.assign(49, 0);

    reset();
}

// Clears the history and keeps what prepare derived. stableRing and stableCount must be cleared
// together, because each count is the running sum of its column in the ring.
void Detector::reset()
{
    firstSmooth = true;
    firstHold = true;
    std::fill(smoothed.begin(), smoothed.end(), 0.0f);
    std::fill(peakHold.begin(), peakHold.end(), 0.0f);
    std::fill(longAverage.begin(), longAverage.end(), 0.0f);
    std::fill(prominence.begin(), prominence.end(), 0.0f);
    std::fill(slewedDepth.begin(), slewedDepth.end(), 0.0f);
    std::fill(depth.begin(), depth.end(), 0.0f);
    std::fill(harmonicMarks.begin(), harmonicMarks.end(), 0);
    std::fill(lowMarks.begin(), lowMarks.end(), 0);
    std::fill(levelRing.begin(), levelRing.end(), 0.0f);
    std::fill(stableRing.begin(), stableRing.end(), 0);
    std::fill(stableCount.begin(), stableCount.end(), 0);
    updateCounter = 0;
    std::fill(likelihood.begin(), likelihood.end(), 1.0f);
}

void Detector::analyze(const float* raw)
{
    const size_t b = (size_t) bins;
    // The first spectrum is taken over as it is; smoothing up from 0 dB would look like a long
    // decay.
    if (firstSmooth)
    {
        std::copy(raw, raw + b, smoothed.begin());
        firstSmooth = false;
    }
    else
    {
        for (size_t i = 0; i < b; ++i)
            smoothed[i] += (raw[i] - smoothed[i]) * smoothCoef;
    }

    if (tuning.bassOn)
    {
        if (firstHold)
        {
            std::copy(smoothed.begin(), smoothed.end(), peakHold.begin());
            std::copy(smoothed.begin(), smoothed.end(), longAverage.begin());
            firstHold = false;
        }
        else
        {
            for (size_t i = 0; i < b; ++i)
            {
                // The hold follows rises at once and sinks by holdDecay per update, but not below
                // the present level. The engine compares hold and average with smoothed to judge
                // decays and onsets of bass peaks.
                peakHold[i] = std::max(peakHold[i] - holdDecay, smoothed[i]);
                longAverage[i] += (smoothed[i] - longAverage[i]) * longCoef;
            }
        }
    }

    // Prefix sums give the mean of any range in a few operations, whatever its width. Double
    // precision keeps the difference of two long sums accurate.
    prefix[0] = 0.0;
    for (size_t i = 0; i < b; ++i)
        prefix[i + 1] = prefix[i] + smoothed[i];
    // Sum of S over lo … hi.
    const auto sum = [this](int lo, int hi) { return prefix[(size_t) hi + 1] - prefix[(size_t) lo]; };

    for (int i = lowBin; i <= highBin; ++i)
    {
        const size_t u = (size_t) i;
        const int rLo = refLo[u], rHi = refHi[u], eLo = exclLo[u], eHi = exclHi[u];
        // Reference bins left after the excluded core is taken out. With fewer than 4 the bin
        // serves as its own ground and its prominence is 0.
        const int n = (rHi - rLo + 1) - (eHi - eLo + 1);
        const float s = smoothed[u];
        const float g = n < 4 ? s : (float) ((sum(rLo, rHi) - sum(eLo, eHi)) * inverses[3 * u]);
        float prom = s - g;
        if (sideCapped[u] != 0)
        {
            // Limits bins on the slope beside a louder side. With s = -20, side means of -30 and
            // -50 and a cap of 6, a prominence of 20 is cut to 6 - 20 + 30 = 16.
            const double left = sum(rLo, eLo - 1) * inverses[3 * u + 1];
            const double right = sum(eHi + 1, rHi) * inverses[3 * u + 2];
            prom = std::min(prom, tuning.sideCapDb + s - (float) std::max(left, right));
        }
        prominence[u] = prom;
        ground[u] = g;
    }

    // A low-zone bin's mark reaches its neighbours, and a bin sees only the marks
    // of the bins up to itself: the zone goes in order, the rest after it.
    const int ordered = std::min(highBin, std::max(lowZoneTop, lowBin - 1));
    for (int i = lowBin; i <= ordered; ++i)
    {
        const size_t u = (size_t) i;
        // Tests the raw level, so a sudden strong partial is marked before slew reads the mark,
        // without waiting for the smoothing.
        if (i <= lowZoneTop && tuning.lowPeakDb > 0.0f && raw[u] - ground[u] > tuning.lowPeakDb)
            markAround(lowMarks, i, bins, markLimit, lowHold);
        slew(i);
    }
    // Without branches, so that the loop vectorises.
    const float* const prom = prominence.data();
    const int* const low = lowMarks.data();
    const int* const harmonic = harmonicMarks.data();
    float* const slewedOut = slewedDepth.data();
    float* const depthOut = depth.data();
    const float rise = riseStep;
    const float fall = fallStep;
    // Must give the same result as slew, which serves the bins up to ordered. With d = 10 and rise
    // 1, p = 20 moves to 11; with fall 2, p = 4 moves to 8, and the depth is then min(8, 4) = 4.
    for (int i = ordered + 1; i <= highBin; ++i)
    {
        const float p = prom[i];
        const float d = slewedOut[i];
        const float up = std::min(d + rise, p);
        const float down = std::max(d - fall, p);
        const float moved = std::min(std::max(p > d ? up : down, 0.0f), maxDepthDb);
        const float slewed = ((low[i] <= 0) & (harmonic[i] <= 0)) != 0 ? moved : 0.0f;
        slewedOut[i] = slewed;
        depthOut[i] = std::min(slewed, p);
    }

    markHarmonics();
    markTonal(raw);
}

void Detector::slew(int i)
{
    const size_t u = (size_t) i;
    const float prom = prominence[u];
    float slewed = 0.0f;
    // A mark drops the slewed depth to 0 at once; when it expires the depth climbs again from 0 by
    // riseStep.
    if (lowMarks[u] <= 0 && harmonicMarks[u] <= 0)
    {
        const float d = slewedDepth[u];
        slewed = prom > d ? std::min(d + riseStep, prom) : std::max(d - fallStep, prom);
        slewed = std::clamp(slewed, 0.0f, maxDepthDb);
    }
    slewedDepth[u] = slewed;
    depth[u] = std::min(slewed, prom);
}

void Detector::markTonal(const float* raw)
{
    if (tonalCount < 1)
        return;
    // Counting down comes before new marks are set. A hold of 3 set in analyze loses one here
    // already and blocks the slew in that update and the next two; one set below blocks the next
    // three.
    for (int& m : lowMarks)
        if (m > 0)
            --m;

    const std::uint64_t f = updateCounter++;
    const std::uint64_t rows = (std::uint64_t) (2 * spacing + 1);
    const size_t tc = (size_t) tonalCount;
    float* now = levelRing.data() + (size_t) (f % rows) * tc;
    for (int i = 0; i < tonalCount; ++i)
    {
        const float* r = raw + lowBin + i;
        // Adding the power of three bins keeps the level steady when a partial drifts between
        // neighbouring bins.
        const float p = std::pow(10.0f, r[-1] * 0.1f) + std::pow(10.0f, r[0] * 0.1f) + std::pow(10.0f, r[1] * 0.1f);
        now[i] = 10.0f * std::log10(p + 1e-30f);
    }
    // The ring does not yet reach back 2 * spacing updates; the stable flags stay 0 until it does.
    if (f < (std::uint64_t) (2 * spacing))
        return;

    const float* mid = levelRing.data() + (size_t) ((f - (std::uint64_t) spacing) % rows) * tc;
    const float* old = levelRing.data() + (size_t) ((f - 2 * (std::uint64_t) spacing) % rows) * tc;
    std::uint8_t* flags = stableRing.data() + (size_t) (f % (std::uint64_t) window) * tc;
    for (int i = 0; i < tonalCount; ++i)
    {
        // The second difference is 0 for a constant level and also for an even fade: -26 + 2 * 28
        // - 30 = 0. A jump such as -30, -20, -30 gives 20 * 0.408 = 8.2 dB.
        const float curvature = std::fabs(now[i] - 2.0f * mid[i] + old[i]) * 0.40824828f;
        const std::uint8_t stable = curvature < tuning.tonalCurvatureDb ? 1 : 0;
        // Adds the new flag and removes the one it overwrites, from window updates ago.
        stableCount[(size_t) i] += (int) stable - (int) flags[i];
        flags[i] = stable;

        const int u = lowBin + i;
        if (stableCount[(size_t) i] >= need && u <= lowZoneTop)
            markAround(lowMarks, u, bins, markLimit, lowHold);
    }
}

int Detector::findPeaks(const float* spectrumDb, float threshold, float knee, Peak* out, int max,
                        const float* sensitivity) const
{
    struct Candidate
    {
        int bin;
        float e;
    };
    Candidate list[maxPeakCandidates];
    int count = 0;
    const int capacity = std::min(max, maxPeakCandidates);
    const float floor = threshold - knee * 0.5f;
    const float* p = prominence.data();

    for (int j = lowBin + 1; j <= highBin - 1; ++j)
    {
        const float e = depth[(size_t) j] + (sensitivity != nullptr ? sensitivity[j] : 0.0f);
        // Strict on the left only, so a flat top counts once: in 5, 7, 7, 4 just the first 7
        // passes.
        if (e > floor && p[j] > p[j - 1] && p[j] >= p[j + 1])
            keepLargest(list, count, capacity, Candidate { j, e }, [](const Candidate& c) { return c.e; });
    }

    for (int c = 0; c < count; ++c)
    {
        const int j = list[c].bin;
        const float offset = parabolaOffset(smoothed[(size_t) j - 1], smoothed[(size_t) j], smoothed[(size_t) j + 1]);
        const float o = p[j] - 3.0f;

        const int leftStop = std::max(j - peakWidthReach, lowBin);
        float left = (float) leftStop;
        for (int k = j; k > leftStop; --k)
            if (o > p[k - 1])
            {
                // Interpolates where the prominence crosses 3 dB below the peak. With p[j] = 10
                // and p[j - 1] = 4 the crossing at 7 lies half a bin left of j. If none is found
                // within reach, the stop bin is the edge.
                left = (float) k - (p[k] - o) / std::max(p[k] - p[k - 1], 1e-6f);
                break;
            }
        const int rightStop = std::min(j + peakWidthReach, highBin);
        float right = (float) rightStop;
        for (int k = j; k < rightStop; ++k)
            if (o > p[k + 1])
            {
                right = (float) k + (p[k] - o) / std::max(p[k] - p[k + 1], 1e-6f);
                break;
            }

        Peak& peak = out[c];
        peak.bin = j;
        peak.fracBin = (float) j + offset;
        peak.freqHz = peak.fracBin * binHz;
        peak.depthDb = list[c].e;
        peak.widthBins = std::max(right - left, 1.0f);
        peak.q = peak.freqHz / (binHz * peak.widthBins);
        peak.isProtected = harmonicMarks[(size_t) j] > 0 || lowMarks[(size_t) j] > 0;
    }
    return count;
}
} // namespace vesk
