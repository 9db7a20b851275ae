/*
 * Lowers prominent bins of one audio channel by short-time Fourier processing, with a delay of
 * fftSize samples. process collects a hop of input and then runs frameAnalyse, frameDecide and
 * frameSynth in that order: the first makes the spectrum in re and im, the second turns it into
 * gain curves through the detectors, envelope and shaper, and the third scales the spectrum and
 * overlap-adds the result. Curves are renewed in decision frames only, while each frame applies
 * the latest ones. For linked channels, frameFollow and frameShare take over the curves of a
 * leader. prepare must succeed before audio is processed.
 */
#include "Engine.h"

#include "BandResponse.h"
#include "FlushDenormals.h"
#include "ParamLimits.h"
#include "PowerDb.h"

#include <algorithm>
#include <cmath>

namespace vesk
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// One ramp step towards target; it lands exactly once close enough.
inline void rampTowards(float& current, float target, float coef)
{
    if (current == target)
        return;
    current += (target - current) * coef;
    // Without the exact landing the ramp would only creep closer, and the comparisons with 0 and 1
    // in feed would not hold.
    if (std::fabs(target - current) < 1.0e-5f)
        current = target;
}

template <typename T>
void copyInto(const std::vector<T>& from, std::vector<T>& to)
{
    // The shorter length wins: nothing is allocated, and surplus elements of the target keep their
    // values.
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}
} // namespace

void Engine::prepare(double newSampleRate, const Tuning& newTuning)
{
    if (!isUsableSampleRate(newSampleRate))
    {
        fftSize = 0; // inactive: process returns at once
        return;
    }
    tuning = newTuning;
    sampleRate = newSampleRate;
    fftSize = tuning.fftSize;
    hop = std::max(1, fftSize / std::max(1, tuning.overlap));
    bins = fftSize / 2 + 1;
    fft.init(fftSize);
    interval = tuning.analysisInterval < 2 ? 1 : tuning.analysisInterval;

    // Samples between two decisions. The modules called once per decision scale their time
    // constants by it; the bass detector is fed sample by sample and needs only the rate.
    const int perDecision = interval * hop;
    detector.prepare(fftSize, sampleRate, tuning, perDecision);
    bass.prepare(sampleRate, tuning);
    shaper.prepare(fftSize, sampleRate, tuning, perDecision);
    envelope.prepare(fftSize, sampleRate, tuning, perDecision);

    // Square root of a Hann window. It is applied before the forward and again after the inverse
    // transform, so the two together weigh a frame with a full Hann window.
    const auto windowAt = [this](int i) { return std::sqrt((1.0 - std::cos(2.0 * pi * i / fftSize)) / 2.0); };
    window.assign((size_t) fftSize, 0.0f);
    double windowSum = 0.0;
    for (int i = 0; i < fftSize; ++i)
    {
        const double w = windowAt(i);
        window[(size_t) i] = (float) w;
        windowSum += w;
    }
    // Sum of the squared windows overlapping at one output sample; its inverse restores unity
    // gain. With an overlap of 4 the terms are 0, 0.5, 1 and 0.5, so olaNorm is 0.5.
    double squareSum = 0.0;
    for (int k = 0; k < tuning.overlap; ++k)
    {
        const double w = windowAt((k * hop) % fftSize);
        squareSum += w * w;
    }
    olaNorm = (float) (1.0 / squareSum);
    // Level that a sine of amplitude 1 on a bin centre reaches in an unscaled transform with this
    // window.
    windowGainDb = (float) (20.0 * std::log10(windowSum / 2.0));

    rampCoef = (float) (1.0 - std::exp(-1000.0 / (std::max((double) tuning.rampMs, 0.1) * sampleRate)));
    snapRamps = true;

    focusWeights.assign((size_t) bins, 1.0f);
    focusedGainDb.assign((size_t) bins, 0.0f);
    focusActive = false;
    // updateFocus clamps both edges to 0 or more, so -1 matches neither and its first call
    // computes the weights.
    focusLowSeen = -1.0f;
    focusHighSeen = -1.0f;

    sensCurveDb.assign((size_t) bins, 0.0f);
    softLimitedDb.assign((size_t) bins, 0.0f);
    shareCoef = (float) (1.0 - std::exp(-(double) perDecision * 1000.0
                                        / (std::max((double) tuning.shareSmoothMs, 1.0) * sampleRate)));
    // A cached gain of 1 dB cannot match, because frameSynth looks up cuts only; each bin is
    // computed at its first use.
    gainCacheDb.assign((size_t) bins, 1.0f);
    gainCacheLin.assign((size_t) bins, 1.0f);
    sensActive = false;
    sensCacheValid = false;
    follower = false;

    analysisRing.assign((size_t) fftSize, 0.0f);
    dryDelay.assign((size_t) fftSize, 0.0f);
    olaBuffer.assign((size_t) fftSize * 2, 0.0f);
    timeBuffer.assign((size_t) fftSize, 0.0f);
    re.assign((size_t) bins, 0.0f);
    im.assign((size_t) bins, 0.0f);
    spectrumDb.assign((size_t) bins, 0.0f);
    peaks.assign((size_t) std::max(0, tuning.maxPeaks), Peak {});

    reset();
}

// Clears audio and detection history but keeps the tables, the follower role and the sensitivity
// and focus caches. sampleCounter and ringWrite must restart together, since the ring slot is
// derived from the count.
void Engine::reset()
{
    std::fill(analysisRing.begin(), analysisRing.end(), 0.0f);
    std::fill(dryDelay.begin(), dryDelay.end(), 0.0f);
    std::fill(olaBuffer.begin(), olaBuffer.end(), 0.0f);
    detector.reset();
    bass.reset();
    shaper.reset();
    envelope.reset();
    frameCounter = 0;
    peakCount = 0;
    shareSmoothed = 0.0f;
    sampleCounter = 0;
    samplesInHop = 0;
    ringWrite = 0;
    softLimitBlend = 1.0f;
    snapRamps = true;
}

void Engine::process(const float* in, float* out, int n, const float* key)
{
    if (fftSize == 0)
        return; // not prepared
    const FlushDenormals flush;
    int done = 0;
    while (done < n)
    {
        // Stops at the hop boundary, so block sizes are free. With hop 512, 500 samples already
        // collected and n = 64, 12 samples are fed, a frame runs and the other 52 follow.
        const int run = std::min(hop - samplesInHop, n - done);
        feed(in + done, out + done, run, key != nullptr ? key + done : nullptr);
        done += run;
        if (samplesInHop >= hop)
            runFrame();
    }
}

void Engine::runFrame()
{
    frameAnalyse();
    frameDecide(spectrumDb.data());
    frameSynth();
}

// Writes n finished samples while storing n new ones; process keeps n within the current hop. in
// and out may be the same buffer, as each input is read before its output is written. A key
// replaces the input for the bass detector only.
void Engine::feed(const float* in, float* out, int n, const float* key)
{
    float mixTarget = 0.0f;
    float deltaTarget = 0.0f;
    if (!params.bypass)
    {
        mixTarget = std::min(params.mix, 1.0f);
        // The negated test also turns a NaN mix into 0. Under bypass both targets stay 0, which
        // fades to the delayed dry signal and so keeps the latency unchanged.
        if (!(mixTarget > 0.0f))
            mixTarget = 0.0f;
        deltaTarget = params.delta ? 1.0f : 0.0f;
    }
    // The first block after prepare or reset starts at its targets instead of fading in.
    if (snapRamps)
    {
        mixCurrent = mixTarget;
        deltaCurrent = deltaTarget;
        snapRamps = false;
    }

    // Masking replaces the modulo and works only if fftSize is a power of two.
    const int mask = fftSize - 1;
    const int olaMask = 2 * fftSize - 1;
    const int firstSlot = ringWrite;
    float* const dryLine = dryDelay.data();
    float* const ring = analysisRing.data();
    float* const ola = olaBuffer.data();
    // Locals, so the loop does not store members back on every sample.
    std::int64_t counter = sampleCounter;
    float mix = mixCurrent;
    float delta = deltaCurrent;
    const float coef = rampCoef;

    for (int j = 0; j < n; ++j)
    {
        const float x = sanitise(in[j]);
        const std::int64_t s = counter++;
        const int slot = (int) (s & mask);
        // Read before it is overwritten, the slot still holds the input from fftSize samples ago,
        // which lines up with the wet signal.
        const float dry = dryLine[slot];
        dryLine[slot] = x;
        ring[slot] = x; // the analysis ring's write index runs with the sample count

        const int olaSlot = (int) ((s + fftSize) & olaMask);
        const float wet = ola[olaSlot];
        // Cleared after reading, because frameSynth adds into this slot again when the buffer
        // comes round.
        ola[olaSlot] = 0.0f;

        rampTowards(mix, mixTarget, coef);
        rampTowards(delta, deltaTarget, coef);

        float y;
        if (mix == 1.0f)
            y = wet;
        else if (mix == 0.0f)
            y = dry;
        else
            y = dry + (wet - dry) * mix;

        // Delta plays what the processing removed. At full delta the mix has no influence; in
        // between, the output crossfades from the mixed signal to the difference.
        if (delta == 1.0f)
            out[j] = dry - wet;
        else if (delta > 0.0f)
            out[j] = y + delta * ((dry - wet) - y);
        else
            out[j] = y;
    }

    sampleCounter = counter;
    ringWrite = (int) (counter & mask);
    samplesInHop += n;
    mixCurrent = mix;
    deltaCurrent = delta;

    // The bass detector takes the same sanitised samples, read back from the ring
    // because out may have overwritten in.
    if (!follower && bass.active)
        for (int j = 0; j < n; ++j)
            bass.pushOn(key != nullptr ? sanitise(key[j]) : ring[(firstSlot + j) & mask]);
}

// The transform runs in every frame because frameSynth needs re and im each time; the dB spectrum
// and the level are needed for decisions only.
void Engine::frameAnalyse()
{
    // The ring's oldest sample sits at ringWrite: copy the two runs in order.
    const int tail = fftSize - ringWrite;
    const float* const ring = analysisRing.data();
    const float* const w = window.data();
    float* const t = timeBuffer.data();
    for (int i = 0; i < tail; ++i)
        t[i] = ring[ringWrite + i] * w[i];
    for (int i = tail; i < fftSize; ++i)
        t[i] = ring[i - tail] * w[i];

    fft.forward(t, re.data(), im.data());

    if (!isDecisionFrame())
        return;

    powerSpectrumDb(re.data(), im.data(), spectrumDb.data(), bins);

    if (tuning.gateRangeDb > 0.0f && envelope.active)
    {
        // Four running sums break the dependency chain of one long double-precision sum.
        double sums[4] = { 0.0, 0.0, 0.0, 0.0 };
        for (int i = 0; i + 3 < fftSize; i += 4)
            for (int j = 0; j < 4; ++j)
                sums[j] += (double) ring[i + j] * ring[i + j];
        for (int i = fftSize & ~3; i < fftSize; ++i)
            sums[0] += (double) ring[i] * ring[i];
        const double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
        // Mean power of the unwindowed ring in dB; the order of samples does not matter for a sum.
        // The small constant makes silence read -200 dB instead of minus infinity.
        envelope.level = (float) (10.0 * std::log10(sum / fftSize + 1.0e-20));
    }
}

// Writes the gain curves and peaks that frameSynth and the report use. The spectrum is an
// argument, so a caller can have another one judged than the engine's own.
void Engine::frameDecide(const float* spectrum)
{
    if (!isDecisionFrame())
        return;

    const float hz = binHz();
    int lowProtectBin = -1;
    if (params.lowProtectHz > 0.0f)
        lowProtectBin = std::min((int) std::floor(params.lowProtectHz / hz), detector.tonalTopBin);
    detector.lowZoneTop = lowProtectBin;
    // A zone that reaches the tonal top may also mark the bin above it. With tonalTopBin 20, a
    // zone of 6 gives limit 6 and a wish for 42 is cut to 20 with limit 21. With protection off
    // both are -1 and no low marks are set.
    detector.markLimit = lowProtectBin < detector.tonalTopBin ? lowProtectBin : detector.tonalTopBin + 1;
    detector.lowProtectOff = params.lowProtectHz <= 0.0f;

    detector.analyze(spectrum);
    updateCurve();

    const float* const sens = sensActive ? sensCurveDb.data() : nullptr;
    // A selectivity of 0.5 gives thresholdDb itself and the full range covers selectivitySpanDb.
    // The knee narrows from 12 dB at sharpness 0 to 2 dB at sharpness 1.
    const float threshold = (params.selectivity - 0.5f) * tuning.selectivitySpanDb + tuning.thresholdDb;
    const float knee = 12.0f - 10.0f * params.sharpness;
    // Leaves room for the bass peaks: of 32 slots with bassMaxPeaks 8, the detector may fill 24.
    const int limit = std::max(0, (int) peaks.size() - (bass.active ? tuning.bassMaxPeaks : 0));
    peakCount = detector.findPeaks(spectrum, threshold, knee, peaks.data(), limit, sens);

    if (bass.active)
    {
        // The bass detector resolves low partials more finely, so its marks can add protection to
        // a peak within 0.6 bin; they do not remove any.
        for (int i = 0; i < peakCount; ++i)
        {
            Peak& p = peaks[(size_t) i];
            if (!p.isProtected && bass.protectedNear(p.freqHz, 0.6f * hz))
                p.isProtected = true;
        }
        const int firstAdded = peakCount;
        addBassPeaks();
        // Only the added peaks get the sensitivity here; findPeaks has already included it in the
        // depth of the others.
        if (sensActive)
            for (int i = firstAdded; i < peakCount; ++i)
            {
                Peak& p = peaks[(size_t) i];
                p.depthDb += sensCurveDb[(size_t) std::min(p.bin, bins - 1)];
            }
    }

    const int lo = detector.lowBin;
    const int hi = detector.highBin;
    if (envelope.active)
    {
        // The order is fixed: update reads the amount and weight curves that analyze has just
        // filled, and the envelope's cuts are merged into the shaper's result last.
        envelope.analyze(spectrum, params, sens);
        shaper.update(peaks.data(), peakCount, params, lo, hi, envelope.amountCurve.data(), envelope.binWeight.data());
        softLimitAndMerge(std::max(envelope.lowBin, lo), std::min(envelope.highBin, hi));
    }
    else
    {
        shaper.update(peaks.data(), peakCount, params, lo, hi, nullptr, nullptr);
    }
}

// Near harmonic partials the envelope cut is compressed towards a soft ceiling,
// blended in as the smoothed harmonic share grows.
void Engine::softLimitAndMerge(int lo, int hi)
{
    const float* const envelopeGain = envelope.gainCurve.data();
    if (!(tuning.softLimitDb > 0.0f && tuning.harmonicsOn))
    {
        shaper.merge(envelopeGain, lo, hi);
        return;
    }

    if (tuning.shareHi > 0.0f)
    {
        shareSmoothed += (detector.harmonicShare - shareSmoothed) * shareCoef;
        // Linear ramp from shareLo to shareHi: with limits 0.2 and 0.6, a smoothed share of 0.4
        // gives a blend of 0.5.
        const float x = std::min(1.0f, (shareSmoothed - tuning.shareLo) / std::max(tuning.shareHi - tuning.shareLo, 0.001f));
        softLimitBlend = x > 0.0f ? x : 0.0f;
    }
    else
    {
        softLimitBlend = 1.0f;
    }

    const float limit = tuning.softLimitDb;
    const int detectorBins = detector.bins;
    const auto& marks = detector.harmonicMarks;
    for (int i = lo; i <= hi; ++i)
    {
        const float e = envelopeGain[i];
        const bool nearPartial = i > 0 && i < detectorBins - 1
                                 && (marks[(size_t) i - 1] > 0 || marks[(size_t) i] > 0 || marks[(size_t) i + 1] > 0);
        if (nearPartial && e < 0.0f)
        {
            // Small cuts pass almost unchanged and large ones approach -limit. With limit 6, a cut
            // of -6 becomes -3.8 and one of -24 becomes -5.9.
            const float soft = -limit * (1.0f - std::exp(e / limit));
            softLimitedDb[(size_t) i] = softLimitBlend >= 1.0f ? soft : e + softLimitBlend * (soft - e);
        }
        else
        {
            softLimitedDb[(size_t) i] = e;
        }
    }
    shaper.merge(softLimitedDb.data(), lo, hi);
}

// Appends the bass detector's peaks after those of findPeaks, converted to this engine's coarser
// bins, until the list is full. Relies on the hold and average of the same decision, so it runs
// after detector.analyze.
void Engine::addBassPeaks()
{
    const float hz = binHz();
    const int lowBin = detector.lowBin;
    const int highBin = detector.highBin;
    const int detectorBins = detector.bins;
    const float* const hold = detector.peakHold.data();
    const float* const smooth = detector.smoothed.data();
    const float* const longAvg = detector.longAverage.data();
    const auto& harmonic = detector.harmonicMarks;
    const auto& low = detector.lowMarks;
    const int maxCount = (int) peaks.size();

    for (int b = 0; b < bass.peakCount && peakCount < maxCount; ++b)
    {
        const BassPeak& bp = bass.peaks[(size_t) b];
        if (bp.widthHz > tuning.bassMaxWidthBins * hz)
            continue;
        const int bin = (int) std::lround(bp.freqHz / hz);
        if (!(lowBin < bin && bin < highBin))
            continue;

        const int from = std::max(bin - 1, 1);
        const int to = std::min(bin + 1, detectorBins - 2);
        // Rounding can put the peak one bin off, so the decay and the onset are each read where
        // they are strongest among the three bins around it.
        int holdBin = bin;
        int onsetBin = bin;
        for (int k = from; k <= to; ++k)
        {
            if (hold[k] > hold[holdBin])
                holdBin = k;
            if (smooth[k] - longAvg[k] > smooth[onsetBin] - longAvg[onsetBin])
                onsetBin = k;
        }
        const float d1 = hold[holdBin] - smooth[holdBin];
        // Each ratio is 1 for a steady tone and falls to 0 with the drop below the held peak or
        // the rise above the long average. With ramp ends 2 and 6, a drop of 4 dB gives 0.5.
        const float r1 = std::max(0.0f, std::min(1.0f, (tuning.decayRampHiDb - d1)
                                                       / std::max(tuning.decayRampHiDb - tuning.decayRampLoDb, 0.001f)));
        const float d2 = smooth[onsetBin] - longAvg[onsetBin];
        const float r2 = std::clamp((tuning.onsetRampHiDb - d2) / std::max(tuning.onsetRampHiDb - tuning.onsetRampLoDb, 0.001f),
                                    0.0f, 1.0f);
        const float r = std::min(r2, r1);

        Peak& p = peaks[(size_t) peakCount++];
        p.bin = bin;
        p.fracBin = bp.freqHz / hz;
        p.freqHz = bp.freqHz;
        // Notes that are starting or dying away get less cut: r = 0.5 caps the depth at 6 dB,
        // while a steady tone keeps the full depth.
        p.depthDb = r >= 1.0f ? bp.depthDb : std::min(bp.depthDb, 12.0f * r);
        p.widthBins = std::max(bp.widthHz / hz, 1.0f);
        p.q = bp.freqHz / std::max(bp.widthHz, 0.001f);
        bool marked = false;
        if (bin > 0 && bin < detectorBins - 1)
            for (int k = bin - 1; k <= bin + 1; ++k)
                marked = marked || harmonic[(size_t) k] > 0 || low[(size_t) k] > 0;
        // Looks one bin to either side as well, whereas findPeaks reads the marks of the peak's
        // own bin only.
        p.isProtected = bp.harmonicProtected || marked;
    }
}

void Engine::frameSynth()
{
    // Starts the next hop; without it process would run a frame after each further sample.
    samplesInHop = 0;
    const float* g = shaper.merged ? shaper.mergedCurve.data() : shaper.smoothedCurve.data();

    updateFocus();
    const int lo = detector.lowBin;
    const int hi = detector.highBin;
    if (focusActive)
    {
        // Weights scale the gain in dB, so 0.5 turns a cut of -6 dB into -3 dB.
        for (int k = lo; k <= hi; ++k)
            focusedGainDb[(size_t) k] = g[k] * focusWeights[(size_t) k];
        g = focusedGainDb.data();
    }

    float* const cacheDb = gainCacheDb.data();
    float* const cacheLin = gainCacheLin.data();
    for (int k = lo; k <= hi; ++k)
    {
        const float db = g[k];
        // Gains near or above 0 dB leave the bin as it is, so this stage only cuts. Bins outside
        // lo … hi pass unchanged too.
        if (db > -1.0e-4f)
            continue;
        // Saves the exponential while a bin's gain stays the same, as it can between decisions.
        // The factor is ln(10) / 20, so -6 dB gives 0.501.
        if (db != cacheDb[k])
        {
            cacheDb[k] = db;
            cacheLin[k] = std::exp(db * 0.1151292473f);
        }
        re[(size_t) k] *= cacheLin[k];
        im[(size_t) k] *= cacheLin[k];
    }

    float* const t = timeBuffer.data();
    fft.inverse(re.data(), im.data(), t);

    const int olaMask = 2 * fftSize - 1;
    // The first slot feed will read next. With fftSize 2048 and 1024 samples counted, the frame
    // starts at 3072, fills 1024 slots up to the end of the buffer and continues at slot 0.
    const int start = (int) ((sampleCounter + fftSize) & olaMask);
    const int tail = std::min(fftSize, 2 * fftSize - start);
    const float* const w = window.data();
    float* const ola = olaBuffer.data();
    const float norm = olaNorm;
    for (int i = 0; i < tail; ++i)
        ola[start + i] += t[i] * w[i] * norm;
    for (int i = tail; i < fftSize; ++i)
        ola[i - tail] += t[i] * w[i] * norm;

    // Filled before the counter advances, so frameIndex names the frame just made.
    fillReport(g);
    ++frameCounter;
    if (hook != nullptr)
        hook(report, hookContext);
}

// The report points into the engine's own buffers, which later frames overwrite; a hook that keeps
// data must copy it. Outside decision frames the spectrum and peaks are those of the last
// decision.
void Engine::fillReport(const float* applied)
{
    FrameReport& r = report;
    r.frameIndex = frameCounter;
    r.sampleRate = sampleRate;
    r.bins = bins;
    r.spectrumDb = spectrumDb.data();
    r.prominenceDb = detector.prominence.data();
    r.slewedDepthDb = detector.slewedDepth.data();
    r.depthDb = detector.depth.data();
    r.targetGainDb = shaper.target.data();
    r.appliedGainDb = applied;
    r.peaks = peaks.data();
    r.peakCount = peakCount;
    r.harmonicLikelihood = detector.harmonicMarkingOn ? detector.likelihood.data() : nullptr;
    r.seriesCandidates = detector.seriesCandidates;
    r.seriesFound = detector.seriesFound;
    r.maxSeriesMembers = detector.maxSeriesMembers;
    r.harmonicShare = detector.harmonicShare;
    r.softLimitBlend = softLimitBlend;
    if (envelope.active)
    {
        r.envelopeGate = envelope.gate;
        r.envelopeExcessDb = envelope.excessCurve.data();
        r.envelopeGainDb = envelope.gainCurve.data();
    }
    else
    {
        r.envelopeGate = 1.0f;
        r.envelopeExcessDb = nullptr;
        r.envelopeGainDb = nullptr;
    }
}

void Engine::setFollower(bool follow)
{
    // A follower's bass detector is not fed and its other detectors may have stood still, so on
    // leaving the role they start afresh. The shaper is kept, so the gains continue from the
    // adopted curves.
    if (follower && !follow)
    {
        detector.reset();
        bass.reset();
        envelope.reset();
    }
    follower = follow;
}

void Engine::adoptCurves(const Engine& leader)
{
    if (&leader == this)
        return;
    copyInto(leader.shaper.target, shaper.target);
    copyInto(leader.shaper.smoothedCurve, shaper.smoothedCurve);
    copyInto(leader.shaper.mergedCurve, shaper.mergedCurve);
    // Must travel with the curves, because frameSynth uses it to choose which one to apply.
    shaper.merged = leader.shaper.merged;
}

// Takes the place of frameDecide on a channel that does no detection of its own. The leader has to
// decide first, or the curves taken over are those of its previous decision.
void Engine::frameFollow(const Engine& leader)
{
    if (!isDecisionFrame())
        return;
    adoptCurves(leader);
    // No peaks were searched here, so the report must not repeat old ones.
    peakCount = 0;
}

void Engine::frameShare(const Engine& leader)
{
    if (!isDecisionFrame())
        return;
    // Runs its own decision in full, which keeps its detectors and peaks current; only the
    // resulting gain curves are then replaced by the leader's.
    frameDecide(spectrumDb.data());
    adoptCurves(leader);
}

void Engine::updateFocus()
{
    const float lo = std::max(params.focusLowHz, 0.0f);
    const float hi = std::max(params.focusHighHz, 0.0f);
    if (lo == focusLowSeen && hi == focusHighSeen)
        return;
    focusLowSeen = lo;
    focusHighSeen = hi;

    // An upper edge of 0 means no limit, and one at or above half the sample rate has nothing to
    // fade, so neither switches the weighting on.
    focusActive = lo > 0.0f || (hi > 0.0f && hi < sampleRate / 2.0);
    if (!focusActive)
        return;

    const double hz = binHz();
    const double rolloff = std::max((double) tuning.focusRolloffOct, 0.001);
    for (int k = 0; k < bins; ++k)
    {
        const double f = std::max(k * hz, 0.5);
        double w = 1.0;
        // Raised cosine over rolloff octaves. With lo = 200 Hz and a rolloff of 1 octave the
        // weight is 1 at 200 Hz, 0.5 near 141 Hz and 0 from 100 Hz down. The floor of 0.5 Hz keeps
        // bin 0 out of a division by zero.
        if (lo > 0.0f && f < lo)
            w = 0.5 * (1.0 + std::cos(pi * std::min(std::log2(lo / f) / rolloff, 1.0)));
        if (hi > 0.0f && f > hi)
            w *= 0.5 * (1.0 + std::cos(pi * std::min(std::log2(f / hi) / rolloff, 1.0)));
        focusWeights[(size_t) k] = (float) w;
    }
}

void Engine::updateCurve()
{
    // Evaluating the bands for each bin is costly, so the curve is rebuilt only after a change.
    // prepare clears the flag, because the curve also depends on the sample rate and fftSize.
    if (sensCacheValid && sensEqual(params.bands, sensCache))
        return;
    std::copy(params.bands, params.bands + sensBandCount, sensCache);
    sensCacheValid = true;

    bool allZero = true;
    for (const SensBand& band : params.bands)
        allZero = allZero && band.gainDb == 0.0f;
    // With all gains at 0 the curve is left as it is and not read; frameDecide passes a null
    // pointer instead.
    if (allZero)
    {
        sensActive = false;
        return;
    }

    sensActive = true;
    for (int k = 0; k < bins; ++k)
    {
        // Bin 0 is evaluated at 1 Hz instead of 0. The responses of the bands add up in dB.
        const double f = std::max(k * sampleRate / fftSize, 1.0);
        double sum = 0.0;
        for (const SensBand& band : params.bands)
            sum += sensBandDb(band, sampleRate, f);
        sensCurveDb[(size_t) k] = (float) sum;
    }
}
} // namespace vesk
