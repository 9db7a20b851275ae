/*
 * Finds narrow peaks in the bass by lowering the sample rate and running an FFT on the result.
 * Samples enter through pushOn, pass the halving stages into a ring, and once per hop analyze
 * turns the latest window into levels, prominences, slewed depths and finally the peaks list.
 * prepare must come first: it derives the sizes and coefficients from the tuning and ends in
 * reset, which clears the running state but keeps the buffers. With active false, the entry points
 * return early and no peaks are reported.
 */
#include "BassDetector.h"
#include "PeakPicking.h"

#include <algorithm>
#include <cmath>

namespace vesk
{
namespace
{
constexpr int maxDecimation = 256;
constexpr int halfBandTaps = 8; // odd offsets 1, 3, … 15
constexpr int bassWidthReach = 160;
constexpr float maxDepthDb = 60.0f;
constexpr double pi = 3.14159265358979323846;

// Half-widths in bins of a neighbourhood of at least minHz or f * (2^octaves - 1).
int halfWidth(int bin, float binHz, float octaves, float minHz)
{
    // Bin 40 at 2 Hz per bin with half an octave: 80 * 0.414 is about 33.1 Hz, so 17 bins, unless
    // minHz is larger.
    const float stretch = (float) (std::pow(2.0, (double) octaves) - 1.0);
    return (int) std::ceil(std::max((float) bin * binHz * stretch, minHz) / binHz);
}
} // namespace

void BassDetector::prepare(double sampleRate, const Tuning& t)
{
    tuning = t;
    active = tuning.fftSize >= tuning.bassMinFft && tuning.bassOn;
    peakCount = 0;
    if (!active)
        return;

    decimation = 1;
    // Halves while half the current rate is at least three times bassHighHz. For 48000 Hz and a
    // 200 Hz top, 32 still passes (750 >= 600) and 64 stops it (375), giving a rate of 750 Hz.
    // Unless no halving happens, the bass top stays at or below two thirds of the new half rate.
    while (decimation < maxDecimation && sampleRate / (2.0 * decimation) >= 3.0 * tuning.bassHighHz)
        decimation *= 2;
    rate = sampleRate / decimation;

    // Binomial halvings first; the steep half-band filter runs last, at the lowest rate.
    double h[halfBandTaps];
    // Starts at the centre tap of 0.5 and counts each side tap twice, as it is used on both sides.
    // Dividing the taps by this sum gives the filter a gain of exactly one at DC, up to rounding.
    double sum = 0.5;
    for (int q = 0; q < halfBandTaps; ++q)
    {
        const int k = 2 * q + 1;
        const double w = 0.42 + 0.5 * std::cos(pi * k / 16.0) + 0.08 * std::cos(2.0 * pi * k / 16.0);
        // A sinc under a Blackman window. Its even offsets are zero, which is why only the odd
        // ones are stored.
        h[q] = std::sin(k * pi / 2.0) / (k * pi) * w;
        sum += 2.0 * h[q];
    }
    int stageCount = 0;
    for (int d = decimation; d > 1; d /= 2)
        ++stageCount;
    stages.assign((size_t) stageCount, Stage {});
    if (stageCount > 0)
    {
        Stage& last = stages.back();
        last.binomial = false;
        // The centre sits 15 samples back, so the taps reach from the newest sample to 30 before
        // it and fit the 32-entry ring.
        last.delay = 15;
        last.centre = (float) (0.5 / sum);
        for (int q = 0; q < halfBandTaps; ++q)
            last.side[q] = (float) (h[q] / sum);
    }

    fftSize = 16;
    // Picks the power of two nearest to the window length in ratio, but at least 16: 90 samples
    // give 64, while 100 exceed 64 * 1.414 and give 128.
    while ((double) tuning.bassWindowMs * 0.001 * rate > fftSize * 1.41421356)
        fftSize *= 2;
    hop = tuning.bassOverlap < 2 ? fftSize : std::max(1, fftSize / tuning.bassOverlap);
    fft.init(fftSize);
    hann.resize((size_t) fftSize);
    for (int j = 0; j < fftSize; ++j)
        hann[(size_t) j] = (float) (0.5 - 0.5 * std::cos(2.0 * pi * j / fftSize));

    bins = fftSize / 2 + 1;
    binHz = (float) (rate / fftSize);
    // Skips the bins at and next to DC. The upper limits leave room for the neighbours that the
    // peak test and the parabola read.
    lowBin = std::max((int) std::ceil(tuning.bassLowHz / binHz), 3);
    topBin = std::min(bins - 2, (int) std::floor(0.4 * rate / binHz));
    highBin = std::min(topBin - 2, (int) std::floor(tuning.bassHighHz / binHz));
    lowFloorBin = (int) std::floor(tuning.bassLowTopHz / binHz);

    const size_t top = (size_t) topBin + 1;
    refLo.assign(top, 1);
    refHi.assign(top, 1);
    exclLo.assign(top, 1);
    exclHi.assign(top, 1);
    for (int j = 0; j <= topBin; ++j)
    {
        // The wider range is what a bin is compared with; the narrower one around it is left out,
        // so a peak doesn't raise its own reference. Both are clamped to bins 1 to topBin.
        const int ref = halfWidth(j, binHz, tuning.bassRefOctaves, tuning.bassRefMinHz);
        const int excl = halfWidth(j, binHz, tuning.bassExclOctaves, tuning.bassExclMinHz);
        refLo[(size_t) j] = std::max(j - ref, 1);
        refHi[(size_t) j] = std::min(j + ref, topBin);
        exclLo[(size_t) j] = std::max(j - excl, 1);
        exclHi[(size_t) j] = std::min(j + excl, topBin);
    }

    const double secondsPerAnalysis = hop / rate;
    // One-pole smoothing per analysis: with 42.7 ms between analyses and a 100 ms time constant
    // the coefficient is about 0.35.
    fastCoef = (float) (1.0 - std::exp(-1000.0 * secondsPerAnalysis / tuning.bassFastMs));
    slowCoef = (float) (1.0 - std::exp(-1000.0 * secondsPerAnalysis / tuning.bassSlowMs));
    riseStep = (float) (secondsPerAnalysis * tuning.bassRiseDbPerSec);
    fallStep = (float) (secondsPerAnalysis * tuning.fallDbPerSec);
    harmonicHold = std::max(1L, std::lround(tuning.bassHarmonicHoldMs * 0.001 * rate / hop));

    const size_t b = (size_t) bins;
    // Twice the FFT size is still a power of two, so positions wrap with a mask.
    ring.assign(2 * (size_t) fftSize, 0.0f);
    frame.assign((size_t) fftSize, 0.0f);
    re.assign(b, 0.0f);
    im.assign(b, 0.0f);
    fast.assign(b, 0.0f);
    slow.assign(b, 0.0f);
    fastPrefix.assign(top + 1, 0.0);
    slowPrefix.assign(top + 1, 0.0);
    prominence.assign(b, 0.0f);
    slewedDepth.assign(b, 0.0f);
    depth.assign(b, 0.0f);
    harmonicMarks.assign(b, 0);

    const size_t maxPeaks = (size_t) std::max(tuning.bassMaxPeaks, 0) + 1;
    cands.assign(maxPeaks, Cand {});
    peaks.assign(maxPeaks, BassPeak {});
    seriesCands.assign(64, HCand {});
    rankSlots.assign((size_t) std::max(tuning.maxPartials, 0) + 1, -1);
    lowFlags.assign(64, 0);

    reset();
}

void BassDetector::reset()
{
    peakCount = 0;
    if (!active)
        return;
    for (Stage& s : stages)
    {
        std::fill(std::begin(s.ring), std::end(s.ring), 0.0f);
        s.count = 0;
        s.phase = 0;
    }
    std::fill(ring.begin(), ring.end(), 0.0f);
    ringCount = 0;
    sinceAnalysis = 0;
    total = 0;
    analysisCount = 0;
    seriesCount = 0;
    candCount = 0;
    seriesCandCount = 0;
    std::fill(prominence.begin(), prominence.end(), 0.0f);
    std::fill(slewedDepth.begin(), slewedDepth.end(), 0.0f);
    std::fill(depth.begin(), depth.end(), 0.0f);
    std::fill(harmonicMarks.begin(), harmonicMarks.end(), 0);
}

float BassDetector::stageTick(int index, float x, bool& produced)
{
    if (!active)
    {
        produced = false;
        return 0.0f;
    }
    Stage& s = stages[(size_t) index];
    // The count may overflow harmlessly: 32 divides the range of the unsigned type, so the masked
    // index carries on without a gap.
    const std::uint32_t written = s.count++;
    s.ring[written & 31u] = x;
    const int oldPhase = s.phase;
    s.phase ^= 1;
    produced = s.phase != 0;
    // One output for two inputs: the first, third and so on produce a value, and the others are
    // only stored.
    if (oldPhase != 0)
        return 0.0f;

    const std::uint32_t m = written - (std::uint32_t) s.delay;
    const auto r = [&s, m](int offset) { return s.ring[(m + (std::uint32_t) offset) & 31u]; };
    // The weights 1, 4, 6, 4, 1 over 16, which sum to one.
    if (s.binomial)
        return 0.375f * r(0) + 0.25f * (r(-1) + r(1)) + 0.0625f * (r(-2) + r(2));
    float y = s.centre * r(0);
    for (int q = 0; q < halfBandTaps; ++q)
        y += s.side[q] * (r(-(2 * q + 1)) + r(2 * q + 1));
    return y;
}

void BassDetector::pushOn(float sample)
{
    if (!active)
        return;
    float y = sample;
    for (int i = 0; i < (int) stages.size(); ++i)
    {
        bool produced = false;
        y = stageTick(i, y, produced);
        // A stage with no output ends the call, so with six stages the ring gets one sample for
        // every 64 pushed.
        if (!produced)
            return;
    }
    ring[ringCount & (2u * (std::uint32_t) fftSize - 1u)] = y;
    ++ringCount;
    ++total;
    if (++sinceAnalysis >= hop)
    {
        sinceAnalysis = 0;
        // The first analysis waits until a whole window of real samples has arrived.
        if (total >= fftSize)
            analyze();
    }
}

float BassDetector::parabolaOnSlow(int bin) const
{
    return parabolaOffset(slow[(size_t) bin - 1], slow[(size_t) bin], slow[(size_t) bin + 1]);
}

float BassDetector::meanProminence5(int centre) const
{
    float s = 0.0f;
    // Near the edges the clamp repeats the border bin, so the mean always takes five values.
    for (int k = centre - 2; k <= centre + 2; ++k)
        s += prominence[(size_t) std::clamp(k, lowBin, highBin)];
    return s * 0.2f;
}

bool BassDetector::marked(int centreBin, int halfWidthBins) const
{
    const int lo = std::max(centreBin - halfWidthBins, 1);
    const int hi = std::min(centreBin + halfWidthBins, bins - 1);
    for (int k = lo; k <= hi; ++k)
        if (harmonicMarks[(size_t) k] > 0)
            return true;
    return false;
}

bool BassDetector::protectedNear(float hz, float toleranceHz) const
{
    // Written as a negated range test so that NaN is turned away too, before the conversion to a
    // bin number.
    if (!active || !tuning.bassHarmonicsOn || !(hz >= 0.0f && hz < rate) || !(toleranceHz >= 0.0f && toleranceHz < rate))
        return false;
    return marked((int) std::lroundf(hz / binHz), (int) std::ceil(toleranceHz / binHz));
}

void BassDetector::analyze()
{
    if (!active)
        return;
    const std::uint32_t mask = 2u * (std::uint32_t) fftSize - 1u;
    const std::uint32_t start = ringCount - (std::uint32_t) fftSize;
    for (int i = 0; i < fftSize; ++i)
        frame[(size_t) i] = ring[(start + (std::uint32_t) i) & mask] * hann[(size_t) i];
    fft.forward(frame.data(), re.data(), im.data());

    // Early analyses use a plain running mean, with weights 1/2, 1/3 and so on, until the fixed
    // coefficient is larger. The averages settle quickly without leaning on the first frame.
    const float runningMean = 1.0f / (float) (analysisCount + 1);
    const float fc = std::max(runningMean, fastCoef);
    const float sc = std::max(runningMean, slowCoef);
    fastPrefix[0] = 0.0;
    slowPrefix[0] = 0.0;
    for (int k = 0; k <= topBin; ++k)
    {
        const size_t u = (size_t) k;
        // The tiny constant keeps the logarithm finite: silence reads as -200 dB.
        const float level = 10.0f * std::log10(re[u] * re[u] + im[u] * im[u] + 1e-20f);
        if (analysisCount == 0)
        {
            fast[u] = level;
            slow[u] = level;
        }
        else
        {
            fast[u] += (level - fast[u]) * fc;
            slow[u] += (level - slow[u]) * sc;
        }
        // Entry u + 1 holds the sum up to bin u, so the mean over a range takes two lookups
        // instead of a loop.
        fastPrefix[u + 1] = fastPrefix[u] + fast[u];
        slowPrefix[u + 1] = slowPrefix[u] + slow[u];
    }
    ++analysisCount;

    for (int j = lowBin; j <= highBin; ++j)
    {
        const size_t u = (size_t) j;
        const int rLo = refLo[u], rHi = refHi[u], eLo = exclLo[u], eHi = exclHi[u];
        // A reference of 20 bins either side minus an exclusion of 5 leaves 41 - 11 = 30. With
        // fewer than 8 both prominences stay at zero.
        const int n = (rHi - rLo + 1) - (eHi - eLo + 1);
        float slowProm = 0.0f, fastProm = 0.0f;
        if (n >= 8)
        {
            const auto mean = [&](const std::vector<double>& pre) {
                return (float) ((pre[(size_t) rHi + 1] - pre[(size_t) rLo] - (pre[(size_t) eHi + 1] - pre[(size_t) eLo])) / n);
            };
            slowProm = slow[u] - mean(slowPrefix);
            fastProm = fast[u] - mean(fastPrefix);
        }
        // The slow average shows a lasting peak, and the fast one pulls the value down soon after
        // it fades. Bins up to lowFloorBin may instead follow the fast average less bassLowFloorDb
        // when that is higher.
        float prom = std::min(slowProm, fastProm + tuning.bassFastMarginDb);
        if (j <= lowFloorBin)
            prom = std::max(fastProm - tuning.bassLowFloorDb, prom);
        prominence[u] = prom;
    }
    // Apart and without branches, so that the loop vectorises.
    const float* const promIn = prominence.data();
    float* const slewedOut = slewedDepth.data();
    float* const depthOut = depth.data();
    const float rise = riseStep;
    const float fall = fallStep;
    for (int j = lowBin; j <= highBin; ++j)
    {
        const float p = promIn[j];
        const float d = slewedOut[j];
        const float up = std::min(d + rise, p);
        const float down = std::max(d - fall, p);
        const float slewed = std::min(std::max(p > d ? up : down, 0.0f), maxDepthDb);
        slewedOut[j] = slewed;
        // The slewed value falls gradually, but the depth never exceeds the present prominence:
        // from 10 dB with prominence 4 and a fall step of 1, slewed becomes 9 and depth 4.
        depthOut[j] = std::min(slewed, p);
    }

    // Comes before the warm-up return, so it runs on every analysis, and before the peak loop,
    // which checks harmonicMarks.
    markHarmonics();

    peakCount = 0;
    if (analysisCount < tuning.bassWarmupAnalyses)
        return;

    const float floor = tuning.thresholdDb - 6.0f;
    const float* p = prominence.data();
    candCount = 0;
    // Strict on the left and not on the right, so a flat top counts once, at its first bin.
    for (int j = lowBin + 1; j <= highBin - 1; ++j)
        if (depth[(size_t) j] > floor && p[j] > p[j - 1] && p[j] >= p[j + 1])
            keepLargest(cands.data(), candCount, tuning.bassMaxPeaks, Cand { j, depth[(size_t) j] },
                        [](const Cand& c) { return c.depthDb; });

    const int protectBins = (int) std::ceil(tuning.bassProtectHz / binHz);
    for (int c = 0; c < candCount; ++c)
    {
        const int e = cands[(size_t) c].bin;
        const float freq = ((float) e + parabolaOnSlow(e)) * binHz;

        // The width is measured where the five-bin mean drops 3 dB below its value at the peak.
        // Each side is searched separately and ends at its stop bin if no such drop is found.
        const float level = meanProminence5(e) - 3.0f;
        const int leftStop = std::max(e - bassWidthReach, lowBin);
        int left = leftStop;
        for (int m = e - 1; m > leftStop; --m)
            if (meanProminence5(m) < level)
            {
                left = m;
                break;
            }
        const int rightStop = std::min(e + bassWidthReach, highBin);
        int right = rightStop;
        for (int m = e + 1; m < rightStop; ++m)
            if (meanProminence5(m) < level)
            {
                right = m;
                break;
            }

        BassPeak& peak = peaks[(size_t) peakCount++];
        peak.freqHz = freq;
        peak.depthDb = cands[(size_t) c].depthDb;
        // Edges at bins 40 and 46 with 2 Hz bins give 12 Hz; the result is never under one bin.
        peak.widthHz = (float) std::max(right - left, 1) * binHz;
        peak.harmonicProtected = tuning.bassHarmonicsOn && marked((int) std::lroundf(freq / binHz), protectBins);
    }
}
} // namespace vesk
