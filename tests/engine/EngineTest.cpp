/*
 * Drives the engine with synthetic signals and compares its output, its per-frame reports and its
 * derived tables with known answers. Most tests build a signal, prepare an engine, set its
 * parameters and push the signal through process in blocks, while a few call the update or frame
 * steps directly. Output trails input by one FFT size, 2048 samples with the default tuning, so a
 * comparison with the input has to shift one side by that much. Engines keep state between calls,
 * so tests that compare two settings give each its own engine or reset it first.
 */
#include "Engine.h"
#include "EngineSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

using namespace engine_signals;

namespace
{
// Runs x through the engine in blocks of an awkward size, so runs straddle frames.
std::vector<float> run(vesk::Engine& engine, const std::vector<float>& x, int block = 300)
{
    // The result is as long as the input, so the last FFT size of samples never comes out: the
    // delay eats the tail. The final block is shortened to what is left, for example 8192 samples
    // in blocks of 300 end with one of 92.
    std::vector<float> out(x.size());
    for (size_t i = 0; i < x.size(); i += (size_t) block)
    {
        const int n = (int) std::min((size_t) block, x.size() - i);
        engine.process(x.data() + i, out.data() + i, n, nullptr);
    }
    return out;
}

// A test signal the engine cuts: a strong sine standing out of noise.
std::vector<float> resonantSignal(int n)
{
    auto x = pinkNoise(n, 7, 0.05f);
    addSine(x, 3000.0, 0.2, rate);
    return x;
}

// Samples before the delay are expected to be zero, so output that arrives early counts as an
// error just like a wrong value later on.
float maxDelayError(const std::vector<float>& in, const std::vector<float>& out, int delay)
{
    float worst = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float expected = i >= (size_t) delay ? in[i - (size_t) delay] : 0.0f;
        worst = std::max(worst, std::fabs(out[i] - expected));
    }
    return worst;
}
} // namespace

class EngineLatency : public testing::TestWithParam<int>
{
};

TEST_P(EngineLatency, DepthZeroIsTheInputDelayedByTheFftSize)
{
    const int n = GetParam();
    vesk::Engine engine;
    engine.prepare(rate, tuningFor(n));
    engine.params.depth = 0.0f;
    // Twelve FFT lengths leave eleven to compare after the delay. The signal is one the engine
    // would normally cut, so a depth that failed to reach zero would show.
    const auto x = resonantSignal(n * 12);
    const auto out = run(engine, x);
    // Depth zero still goes through the transform and overlap-add, which costs rounding error,
    // hence a tolerance here where the mix zero test demands equality.
    EXPECT_LT(maxDelayError(x, out, n), 2e-6f);
}

INSTANTIATE_TEST_SUITE_P(FftSizes, EngineLatency, testing::Values(1024, 2048, 4096));

TEST(Engine, ImpulseComesOutAtTheFftSizeWithDefaults)
{
    vesk::Engine engine;
    engine.prepare(rate, vesk::Tuning {});
    std::vector<float> x(8192, 0.0f);
    x[0] = 1.0f;
    const auto out = run(engine, x, 512);
    size_t loudest = 0;
    // The strict comparison keeps the earliest of equally loud samples.
    for (size_t i = 0; i < out.size(); ++i)
        if (std::fabs(out[i]) > std::fabs(out[loudest]))
            loudest = i;
    EXPECT_EQ(loudest, 2048u);
    EXPECT_NEAR(out[2048], 1.0f, 1e-3f);
}

TEST(Engine, PreparesTheWindowConstants)
{
    vesk::Engine engine;
    engine.prepare(44100.0, vesk::Tuning {});
    // With a 2048-point FFT the hop is an eighth of the window, and a real transform has 2048 / 2
    // + 1 = 1025 bins.
    EXPECT_EQ(engine.hop, 256);
    EXPECT_EQ(engine.bins, 1025);
    EXPECT_EQ(engine.interval, 2);
    // A square-root Hann window applied twice gives a Hann window, whose mean is 0.5. Eight
    // overlapping windows therefore add up to 4, and the norm is 1 / 4.
    EXPECT_FLOAT_EQ(engine.olaNorm, 0.25f);
    // The sum of a square-root Hann window of N points is 2N/π.
    EXPECT_NEAR(engine.windowGainDb, 20.0 * std::log10(2048.0 / pi), 1e-4);
}

class EngineMix : public testing::Test
{
protected:
    EngineMix() : x(resonantSignal(48000)) { engine.prepare(rate, vesk::Tuning {}); }

    // Each call uses a fresh engine, so two results differ only through their parameters. The
    // fixture's own engine is left alone for tests that need state to carry over.
    std::vector<float> runWith(const vesk::Params& p)
    {
        vesk::Engine e;
        e.prepare(rate, vesk::Tuning {});
        e.params = p;
        return run(e, x);
    }

    vesk::Engine engine;
    std::vector<float> x;
};

TEST_F(EngineMix, MixZeroIsExactlyTheDelayedDrySignal)
{
    vesk::Params p;
    p.mix = 0.0f;
    const auto out = runWith(p);
    // The loop starts at 2048 because a smaller i would wrap the unsigned index i - 2048.
    for (size_t i = 2048; i < out.size(); ++i)
        ASSERT_EQ(out[i], x[i - 2048]) << i;
}

TEST_F(EngineMix, DeltaIsWhatTheProcessingRemoves)
{
    vesk::Params delta;
    delta.delta = true;
    const auto wet = runWith(vesk::Params {});
    const auto removed = runWith(delta);
    double removedPower = 0.0;
    for (size_t i = 2048; i < x.size(); ++i)
    {
        ASSERT_NEAR(wet[i] + removed[i], x[i - 2048], 1e-6f) << i;
        removedPower += (double) removed[i] * removed[i];
    }
    // This is a sum over the samples, not a mean. Without it, an engine that cut nothing would
    // pass the check above with a delta of pure zeros.
    EXPECT_GT(removedPower, 1.0) << "the fixture must be cut for this to mean anything";

    // Delta overrides the mix: at mix 0.5 the output is still dry - wet.
    delta.mix = 0.5f;
    const auto halfMix = runWith(delta);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(halfMix[i], removed[i]) << i;
}

TEST_F(EngineMix, MixOutsideZeroToOneIsClamped)
{
    struct Case
    {
        float mix;
        float same;
    };
    // NaN counts as mix 0, the dry signal. If it reached the output instead, the vector comparison
    // would fail, since NaN never equals itself.
    for (const Case c : { Case { 1.5f, 1.0f }, Case { -0.5f, 0.0f }, Case { std::numeric_limits<float>::quiet_NaN(), 0.0f } })
    {
        vesk::Params out, ref;
        out.mix = c.mix;
        ref.mix = c.same;
        EXPECT_EQ(runWith(out), runWith(ref)) << "mix " << c.mix;
    }
}

TEST_F(EngineMix, BypassFadesToTheDelayedDrySignal)
{
    // 24000 is 93.75 hops of 256, so bypass is switched on in the middle of a hop rather than on a
    // frame edge.
    const int half = 24000;
    std::vector<float> out(x.size());
    engine.process(x.data(), out.data(), half, nullptr);
    engine.params.bypass = true;
    engine.process(x.data() + half, out.data() + half, (int) x.size() - half, nullptr);

    // Valid from i = 2048 on; the loops below start at 24000 or later.
    const auto dryAt = [&](int i) { return x[(size_t) i - 2048]; };
    // No jump: the first bypassed samples still carry most of the wet signal.
    double gapStart = 0.0, wetGap = 0.0;
    for (int i = half; i < half + 32; ++i)
        gapStart += std::fabs(out[(size_t) i] - dryAt(i));
    // The same signal without bypass shows how far wet and dry are apart at each moment. The fade
    // is judged as a fraction of that gap, summed over 32 samples because a single sample's gap
    // can be close to zero.
    vesk::Engine wetOnly;
    wetOnly.prepare(rate, vesk::Tuning {});
    const auto wet = run(wetOnly, x, half);
    for (int i = half; i < half + 32; ++i)
        wetGap += std::fabs(wet[(size_t) i] - dryAt(i));
    // With a time constant of 384 samples, exp(-32/384) is 0.92 at the end of this stretch, so the
    // average stays above 0.9.
    EXPECT_GT(gapStart, 0.9 * wetGap);
    // One time constant (8 ms) in, the fade is about 63 % done.
    double gapTau = 0.0, wetTau = 0.0;
    // 8 ms at 48 kHz is 384 samples; the stretch is centred there so that the decay on either side
    // roughly averages out to exp(-1), about 0.37.
    for (int i = half + 384 - 16; i < half + 384 + 16; ++i)
    {
        gapTau += std::fabs(out[(size_t) i] - dryAt(i));
        wetTau += std::fabs(wet[(size_t) i] - dryAt(i));
    }
    EXPECT_NEAR(gapTau / wetTau, std::exp(-1.0), 0.05);
    // Once settled, the output is exactly the dry signal.
    for (int i = half + 9600; i < (int) x.size(); ++i)
        ASSERT_EQ(out[(size_t) i], dryAt(i)) << i;
}

TEST_F(EngineMix, ResetStartsLikeAFreshEngineWithoutFades)
{
    // Processed with delta off, then reset with delta on: no ramp from the old
    // delta amount, and nothing left over from before.
    run(engine, x);
    // Set before reset, so the fades' new target is already in place when reset runs. The
    // comparison also relies on reset keeping the parameters.
    engine.params.delta = true;
    engine.reset();
    const auto afterReset = run(engine, x);
    vesk::Params delta;
    delta.delta = true;
    EXPECT_EQ(afterReset, runWith(delta));
}

TEST(Engine, HugeAndNonFiniteSamplesAreProcessedAsZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float bad[] = { 1e9f, -1e9f, 3e38f, inf, -inf, std::numeric_limits<float>::quiet_NaN() };
    auto clean = resonantSignal(24000);
    auto dirty = clean;
    for (int i = 0; i < 6; ++i)
    {
        // The odd spacing of 3001 puts each bad sample at a different position within its hop; the
        // last lands at 16005, well inside the signal.
        const size_t at = 1000 + (size_t) i * 3001;
        dirty[at] = bad[i];
        clean[at] = 0.0f;
    }
    dirty[1] = 999999936.0f; // just below 1e9 in single precision: a real sample
    clean[1] = 999999936.0f;

    vesk::Engine a, b;
    a.prepare(rate, vesk::Tuning {});
    b.prepare(rate, vesk::Tuning {});
    const auto fromDirty = run(a, dirty);
    const auto fromClean = run(b, clean);
    EXPECT_EQ(fromDirty, fromClean);
    // Equality alone would accept an infinity present in both outputs.
    for (const float v : fromDirty)
        ASSERT_TRUE(std::isfinite(v));
}

TEST(Engine, SilenceGivesSilenceAndNoCut)
{
    vesk::Engine engine;
    engine.prepare(rate, vesk::Tuning {});
    int frames = 0;
    engine.hookContext = &frames;
    // The lambda captures nothing, so its counter travels through hookContext. A failed ASSERT
    // leaves only the lambda, not the test, and the count is raised first so that the frame total
    // stays right.
    engine.hook = [](const vesk::FrameReport& r, void* context) {
        ++*static_cast<int*>(context);
        for (int k = 0; k < r.bins; ++k)
        {
            ASSERT_NEAR(r.spectrumDb[k], -100.0f, 1e-3f);
            ASSERT_EQ(r.appliedGainDb[k], 0.0f);
        }
        ASSERT_EQ(r.peakCount, 0);
    };
    const std::vector<float> zeros(48000, 0.0f);
    const auto out = run(engine, zeros);
    // Integer division gives 187: the last 128 samples do not fill a hop and produce no frame.
    EXPECT_EQ(frames, 48000 / 256);
    for (const float v : out)
        ASSERT_EQ(v, 0.0f);
}

TEST(Engine, ReportsEveryFrameAndDecidesOnEverySecond)
{
    struct Seen
    {
        std::vector<std::int64_t> indices;
        std::vector<const float*> spectra;
        // Copied as a value because the report points into the engine's own buffer, which later
        // frames overwrite.
        std::vector<float> levelAt100; // one bin of the decision spectrum, per frame
        bool flushing = true;
    } seen;
    vesk::Engine engine;
    engine.prepare(rate, tuningFor(1024));
    engine.hookContext = &seen;
    engine.hook = [](const vesk::FrameReport& r, void* context) {
        auto& s = *static_cast<Seen*>(context);
        s.indices.push_back(r.frameIndex);
        s.spectra.push_back(r.spectrumDb);
        s.levelAt100.push_back(r.spectrumDb[100]);
#if defined(__SSE__) || defined(_M_X64)
        // The two bits are flush-to-zero (0x8000) and denormals-are-zero (0x0040). Both must be
        // set in every frame for the flag to stay true.
        s.flushing = s.flushing && (_mm_getcsr() & 0x8040u) == 0x8040u;
#endif
    };
#if defined(__SSE__) || defined(_M_X64)
    const unsigned before = _mm_getcsr();
    // Cleared first, so that bits seen in the hook were set by the engine and bits seen afterwards
    // were left behind by it.
    _mm_setcsr(before & ~0x8040u);
#endif
    // An FFT of 1024 has a hop of 128, so this is exactly ten frames, and blocks of 100 make the
    // hops straddle calls.
    const auto x = resonantSignal(128 * 10);
    run(engine, x, 100);
#if defined(__SSE__) || defined(_M_X64)
    EXPECT_EQ(_mm_getcsr() & 0x8040u, 0u) << "the caller's modes are restored";
    _mm_setcsr(before);
    EXPECT_TRUE(seen.flushing) << "denormals are flushed while processing";
#endif
    ASSERT_EQ(seen.indices.size(), 10u);
    for (size_t i = 0; i < seen.indices.size(); ++i)
        EXPECT_EQ(seen.indices[i], (std::int64_t) i);
    EXPECT_EQ(engine.frameCounter, 10);
    EXPECT_EQ(seen.spectra[0], engine.spectrumDb.data());
    // Even frames decide and odd ones repeat: frame 1 must equal frame 0, and frame 2 must differ
    // from frame 1. The inner check stops the last pair from reading past frame 9.
    for (size_t i = 0; i + 1 < seen.levelAt100.size(); i += 2)
    {
        EXPECT_EQ(seen.levelAt100[i + 1], seen.levelAt100[i]) << "frame " << i + 1 << " keeps the last decision";
        if (i + 2 < seen.levelAt100.size())
        {
            EXPECT_NE(seen.levelAt100[i + 2], seen.levelAt100[i + 1]) << "frame " << i + 2 << " decides anew";
        }
    }
}

TEST(Engine, FocusLowEdgeRollsOffOverAThirdOfAnOctave)
{
    vesk::Engine engine;
    engine.prepare(rate, tuningFor(4096));
    engine.params.focusLowHz = 1000.0f;
    // Called directly, so the weights can be read without running audio.
    engine.updateFocus();
    ASSERT_TRUE(engine.focusActive);

    const double binHz = rate / 4096;
    for (int k = 0; k < engine.bins; ++k)
    {
        const double f = k * binHz;
        const float w = engine.focusWeights[(size_t) k];
        if (f >= 1000.0)
            ASSERT_EQ(w, 1.0f) << f;
        else if (f <= 1000.0 * std::pow(2.0, -1.0 / 3.0))
            ASSERT_EQ(w, 0.0f) << f;
        else
            ASSERT_TRUE(w > 0.0f && w < 1.0f) << f;
    }
    // 891 Hz is a sixth of an octave below the edge, the middle of the slope on an octave scale.
    EXPECT_NEAR(engine.focusWeights[(size_t) std::lround(891.0 / binHz)], 0.5f, 0.01f);
    // The nearest bin is 68 at 796.9 Hz, just inside the slope that starts at 793.7 Hz. A straight
    // ramp would already give about 0.017 there, so the limit demands a gentle start.
    EXPECT_LT(engine.focusWeights[(size_t) std::lround(794.0 / binHz)], 1e-3f);
}

TEST(Engine, FocusHighAtNyquistWithLowOpenIsOff)
{
    vesk::Engine engine;
    engine.prepare(rate, vesk::Tuning {});
    // Focus is switched on first, so the final check proves that it is turned off again and not
    // merely off from the start.
    engine.params.focusHighHz = 2000.0f;
    engine.updateFocus();
    EXPECT_TRUE(engine.focusActive);
    engine.params.focusHighHz = 24000.0f;
    engine.updateFocus();
    EXPECT_FALSE(engine.focusActive);
}

TEST(Engine, FocusConfinesTheCut)
{
    // The resonance at 3 kHz is cut without focus and left alone when focus
    // ends an octave below it.
    const auto x = resonantSignal(96000);
    vesk::Engine open, focused;
    open.prepare(rate, vesk::Tuning {});
    focused.prepare(rate, vesk::Tuning {});
    focused.params.focusHighHz = 1500.0f;
    const auto cut = run(open, x);
    const auto kept = run(focused, x);
    // The input is measured 2048 samples earlier than the outputs, so both readings cover the same
    // audio. The first second is skipped while the engine settles.
    const double inDb = bandPowerDb(x, 48000 - 2048, 3000.0, 0.05, rate);
    EXPECT_LT(bandPowerDb(cut, 48000, 3000.0, 0.05, rate), inDb - 3.0);
    EXPECT_NEAR(bandPowerDb(kept, 48000, 3000.0, 0.05, rate), inDb, 0.1);
}

TEST(Engine, SensitivityCurveIsUsedOnlyWhenAGainIsSet)
{
    vesk::Engine engine;
    engine.prepare(rate, vesk::Tuning {});
    engine.updateCurve();
    EXPECT_FALSE(engine.sensActive);
    engine.params.bands[2].gainDb = 6.0f;
    engine.updateCurve();
    ASSERT_TRUE(engine.sensActive);
    const int k1000 = (int) std::lround(1000.0 / engine.binHz());
    // The nearest bin is 43, at 1007.8 Hz; the tolerance covers that small offset from 1 kHz.
    EXPECT_NEAR(engine.sensCurveDb[(size_t) k1000], 6.0f, 0.1f);
    engine.params.bands[2].gainDb = 0.0f;
    engine.updateCurve();
    EXPECT_FALSE(engine.sensActive);
}

// Runs the frame steps by hand, one hop of 256 at a time. The leader must decide before the
// follower copies from it, and both must synthesise after that. The output buffers are passed only
// to feed, ahead of frameSynth, so each compared block stems from earlier frames.
TEST(Engine, FollowerTakesTheLeadersCurvesOnDecisionFrames)
{
    const auto x = resonantSignal(24000);
    vesk::Engine leader, follower;
    leader.prepare(rate, vesk::Tuning {});
    follower.prepare(rate, vesk::Tuning {});
    follower.setFollower(true);
    std::vector<float> outL(256), outF(256);
    for (int f = 0; f < 80; ++f)
    {
        leader.feed(x.data() + f * 256, outL.data(), 256, nullptr);
        follower.feed(x.data() + f * 256, outF.data(), 256, nullptr);
        leader.frameAnalyse();
        follower.frameAnalyse();
        leader.frameDecide(leader.spectrumDb.data());
        follower.frameFollow(leader);
        leader.frameSynth();
        follower.frameSynth();
        ASSERT_EQ(follower.peakCount, 0);
        for (int k = 0; k < leader.bins; ++k)
            ASSERT_EQ(follower.report.appliedGainDb[k], leader.report.appliedGainDb[k]);
        ASSERT_EQ(outF, outL);
    }
    // Without a peak in the leader, the equal curves above could simply be equal zeros.
    EXPECT_GT(leader.peakCount, 0);
}

// A steady low sine is far narrower than a main bin: from 2048 on the bass
// detector finds it and the engine adds it to the peak list with its fine
// frequency and high Q; at 1024 there is no bass detection.
TEST(Engine, NarrowLowResonanceJoinsThePeakListFromTheBassDetector)
{
    // The main bins are 46.9, 23.4 and 11.7 Hz wide at these sizes.
    for (const int fftSize : { 1024, 2048, 4096 })
    {
        auto x = pinkNoise((int) rate * 4, 5, 0.05f);
        addSine(x, 103.0, 0.1, rate);
        vesk::Engine engine;
        engine.prepare(rate, tuningFor(fftSize));
        run(engine, x, 512);

        const vesk::Peak* fine = nullptr;
        // Half a hertz is far less than a main bin, and together with the high Q it picks out the
        // bass detector's entry. The list holds the state after the last frame of the run.
        for (int i = 0; i < engine.peakCount; ++i)
            if (std::fabs(engine.peaks[(size_t) i].freqHz - 103.0f) < 0.5f && engine.peaks[(size_t) i].q > 24.0f)
                fine = &engine.peaks[(size_t) i];
        if (fftSize == 1024)
        {
            EXPECT_EQ(fine, nullptr);
            continue;
        }
        ASSERT_NE(fine, nullptr) << "FFT " << fftSize;
        // The fine frequency is mapped back to a main bin: 103 Hz is bin 4 at FFT 2048 (4.39) and
        // bin 9 at 4096 (8.79).
        EXPECT_EQ(fine->bin, (int) std::lround(fine->freqHz / engine.binHz()));
        EXPECT_FLOAT_EQ(fine->widthBins, 1.0f);
        EXPECT_GT(fine->depthDb, 6.0f);
    }
}

// Pink noise with a narrow +15 dB resonance at 2.5 kHz: after settling the
// resonance is turned down, an octave either side is left alone.
TEST(EngineSound, CutsANarrowResonanceAndLeavesItsSurroundings)
{
    const int length = (int) rate * 8;
    auto x = pinkNoise(length, 11, 0.1f);
    peakingFilter(x, 2500.0, 15.0, 30.0, rate);
    vesk::Engine engine;
    engine.prepare(rate, vesk::Tuning {});
    const auto out = run(engine, x, 512);

    const int from = (int) rate * 4; // settled
    // Level change in a band, output minus input, with the output read 2048 samples later to make
    // up for the delay.
    const auto change = [&](double hz, double octaves) {
        return bandPowerDb(out, from + 2048, hz, octaves, rate) - bandPowerDb(x, from, hz, octaves, rate);
    };
    const double atResonance = change(2500.0, 0.04);
    const double octaveBelow = change(1250.0, 0.25);
    const double octaveAbove = change(5000.0, 0.25);
    RecordProperty("resonance_change_db", std::to_string(atResonance));
    RecordProperty("octave_below_change_db", std::to_string(octaveBelow));
    RecordProperty("octave_above_change_db", std::to_string(octaveAbove));
    EXPECT_LT(atResonance, -3.0);
    EXPECT_NEAR(octaveBelow, 0.0, 0.3);
    EXPECT_NEAR(octaveAbove, 0.0, 0.3);
}

// A sawtooth-like series stands out as strongly as resonances would, but its
// partials are a note: no peak cut touches them, only the broadband envelope cut
// (soft-limited near partials) lowers them a few dB. A lone sine at the level of
// the seventh partial gets a peak cut and loses clearly more.
TEST(EngineSound, ProtectsTheHarmonicsOfANote)
{
    const int length = (int) rate * 6;
    auto note = pinkNoise(length, 13, 0.05f);
    for (int k = 1; k <= 12; ++k)
        addSine(note, 220.0 * k, 0.7 / k, rate);
    // The same seed gives the same noise as in the note, and 0.7 / 7 = 0.1 is the level of the
    // seventh partial at 1540 Hz. The two signals differ only in the other partials.
    auto lone = pinkNoise(length, 13, 0.05f);
    addSine(lone, 220.0 * 7, 0.1, rate);

    vesk::Engine a, b;
    a.prepare(rate, vesk::Tuning {});
    b.prepare(rate, vesk::Tuning {});
    const auto noteOut = run(a, note, 512);
    const auto loneOut = run(b, lone, 512);

    for (int k = 1; k <= 12; ++k)
    {
        // The report still describes the last frame once the run is over.
        const int bin = (int) std::lround(220.0 * k / a.binHz());
        EXPECT_EQ(a.report.targetGainDb[bin], 0.0f) << "partial " << k;
    }
    for (int i = 0; i < a.report.peakCount; ++i)
    {
        const vesk::Peak& p = a.report.peaks[i];
        // Finds the nearest multiple of 220 Hz. A peak at 1545 Hz has rank 7 and lies 5 Hz from
        // 1540, less than a bin of 23.4 Hz, so it must be protected. Peaks above rank 12 or
        // between partials belong to the noise and are not checked.
        const double rank = std::round(p.freqHz / 220.0);
        if (rank <= 12 && std::fabs(p.freqHz - rank * 220.0) < a.binHz())
        {
            EXPECT_TRUE(p.isProtected) << p.freqHz << " Hz";
        }
    }

    const int from = (int) rate * 3;
    double worstPartial = 0.0;
    for (int k = 1; k <= 12; ++k)
    {
        // The band is so narrow that at 220 Hz it holds only bin 38 of the 8192-point analysis,
        // which keeps the surrounding noise out of the reading.
        const double change = bandPowerDb(noteOut, from + 2048, 220.0 * k, 0.02, rate)
                              - bandPowerDb(note, from, 220.0 * k, 0.02, rate);
        // Starts at 0 and takes the minimum, so it ends as the deepest cut and ignores any partial
        // that got louder.
        worstPartial = std::min(worstPartial, change);
    }
    const double loneChange = bandPowerDb(loneOut, from + 2048, 1540.0, 0.02, rate) - bandPowerDb(lone, from, 1540.0, 0.02, rate);
    RecordProperty("worst_partial_change_db", std::to_string(worstPartial));
    RecordProperty("lone_sine_change_db", std::to_string(loneChange));
    EXPECT_GT(worstPartial, -5.0);
    EXPECT_LT(loneChange, -6.0);
    // The counterpart to the zero targets of the partials: without the rest of the series, the
    // same sine does get a peak cut.
    EXPECT_LT(b.report.targetGainDb[(int) std::lround(1540.0 / b.binHz())], -1.0f);
}
