/*
 * Compares the two-channel engine with strict references: single-channel engines, the input
 * delayed by the FFT size, or one channel's gain curves against the other's. The helpers run a
 * copy of a signal through in blocks, and GainLog taps the gain curves through the frame hook. A
 * change into or out of linked mode made with setParams is acted on in the next process call, even
 * an empty one, while mid/side set before prepare starts with its rotation settled. Depth 0 turns
 * the cuts off, so that a test sees the rotation or the trim alone.
 */
#include "StereoEngine.h"
#include "AllocationCounter.h"
#include "EngineSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine_signals;

namespace
{
struct Stereo
{
    std::vector<float> left, right;
};

// Two different channels, each with a resonance of its own.
Stereo stereoSignal(int n)
{
    Stereo s { pinkNoise(n, 3, 0.05f), pinkNoise(n, 4, 0.03f) };
    addSine(s.left, 3000.0, 0.2, rate);
    addSine(s.right, 5000.0, 0.1, rate);
    return s;
}

// Processes a copy of s in blocks of `block`; right is dropped when mono.
Stereo runStereo(vesk::StereoEngine& engine, const Stereo& s, int block, bool mono = false)
{
    Stereo out = s;
    for (size_t i = 0; i < out.left.size(); i += (size_t) block)
    {
        const int n = (int) std::min((size_t) block, out.left.size() - i);
        engine.process(out.left.data() + i, mono ? nullptr : out.right.data() + i, n);
    }
    return out;
}

// The reference: one plain Engine run over the signal in a single call, with no stereo code
// involved.
std::vector<float> runSingle(const std::vector<float>& x, const vesk::Params& p, int fftSize)
{
    vesk::Engine e;
    e.prepare(rate, tuningFor(fftSize));
    e.params = p;
    std::vector<float> out(x.size());
    e.process(x.data(), out.data(), (int) x.size(), nullptr);
    return out;
}

// Largest deviation from the input delayed by delay samples; the first delay outputs have no
// source sample yet and are expected to be silent.
float maxDelayError(const std::vector<float>& in, const std::vector<float>& out, int delay, size_t from = 0)
{
    float worst = 0.0f;
    for (size_t i = from; i < out.size(); ++i)
    {
        const float expected = i >= (size_t) delay ? in[i - (size_t) delay] : 0.0f;
        worst = std::max(worst, std::fabs(out[i] - expected));
    }
    return worst;
}

// The applied gain curves of both engines, frame by frame.
struct GainLog
{
    std::vector<std::vector<float>> gains[2];
    std::vector<int> peakCounts[2];
    std::vector<std::int64_t> frames[2];

    // The hook is a captureless lambda, so it reaches the log through the context pointer. The
    // engine then holds pointers into this object, which has to stay in place while the engine
    // still processes.
    void attach(vesk::StereoEngine& engine)
    {
        for (int i = 0; i < 2; ++i)
        {
            engine.engines[(size_t) i].hookContext = &slots[i];
            engine.engines[(size_t) i].hook = [](const vesk::FrameReport& r, void* context) {
                auto& slot = *static_cast<Slot*>(context);
                slot.log->gains[slot.index].emplace_back(r.appliedGainDb, r.appliedGainDb + r.bins);
                slot.log->peakCounts[slot.index].push_back(r.peakCount);
                slot.log->frames[slot.index].push_back(r.frameIndex);
            };
        }
    }

    struct Slot
    {
        GainLog* log;
        int index;
    };
    // Slots point back to their own log; a copied GainLog would still point to the first one.
    Slot slots[2] = { { this, 0 }, { this, 1 } };
};
} // namespace

// The parameter is the FFT size, which is also the delay the tests expect.
class StereoEngineModes : public testing::TestWithParam<int>
{
};

TEST_P(StereoEngineModes, LeftRightEqualsTwoChannelEngines)
{
    const int n = GetParam();
    const auto s = stereoSignal(48000);
    vesk::StereoEngine engine;
    engine.prepare(rate, tuningFor(n), 2);
    engine.setParams(vesk::StereoParams {});
    // Blocks of 700 do not divide the FFT sizes, while the reference runs in one call, so exact
    // equality also rules out any influence of the block size.
    const auto out = runStereo(engine, s, 700);
    EXPECT_EQ(out.left, runSingle(s.left, vesk::Params {}, n));
    EXPECT_EQ(out.right, runSingle(s.right, vesk::Params {}, n));
}

TEST_P(StereoEngineModes, SettledMidSideWithoutCutIsTheDelayedInput)
{
    const int n = GetParam();
    const auto s = stereoSignal(n * 10);
    vesk::StereoEngine engine;
    vesk::StereoParams p;
    p.stereoMode = 2;
    p.depth = 0.0f;
    // Set before prepare so that the angle starts at π/4 instead of turning there during the first
    // blocks, as the assertion below confirms.
    engine.setParams(p);
    engine.prepare(rate, tuningFor(n), 2);
    engine.setParams(p);
    ASSERT_FLOAT_EQ(engine.angle, 0.7853982f);
    const auto out = runStereo(engine, s, 512);
    EXPECT_LT(maxDelayError(s.left, out.left, n), 2e-6f);
    EXPECT_LT(maxDelayError(s.right, out.right, n), 2e-6f);
}

INSTANTIATE_TEST_SUITE_P(FftSizes, StereoEngineModes, testing::Values(1024, 2048, 4096));

TEST(StereoEngine, LinkedCutsBothChannelsAlikeOnTheLouderSpectrum)
{
    // Only the left channel has the resonance; the right is quiet noise.
    Stereo s { pinkNoise(96000, 3, 0.05f), pinkNoise(96000, 4, 0.01f) };
    addSine(s.left, 3000.0, 0.2, rate);
    vesk::StereoEngine engine;
    engine.prepare(rate, vesk::Tuning {}, 2);
    vesk::StereoParams p;
    p.stereoMode = 1;
    engine.setParams(p);
    GainLog log;
    log.attach(engine);
    runStereo(engine, s, 512);

    ASSERT_EQ(log.gains[0].size(), log.gains[1].size());
    ASSERT_FALSE(log.gains[0].empty());
    for (size_t f = 0; f < log.gains[0].size(); ++f)
    {
        ASSERT_EQ(log.gains[0][f], log.gains[1][f]) << "frame " << f;
        // Equal curves alone would not show which engine decided; a peak count of 0 in engine 1
        // shows that it follows.
        ASSERT_EQ(log.peakCounts[1][f], 0);
    }
    // At 48 kHz and 2048 points a bin is 23.4375 Hz wide, which puts 3000 Hz exactly on bin 128.
    const int bin3k = (int) std::lround(3000.0 / engine.engines[0].binHz());
    EXPECT_LT(log.gains[1].back()[(size_t) bin3k], -1.0f) << "the right channel is cut where the left resonates";
    EXPECT_TRUE(engine.engines[1].follower);
}

TEST(StereoEngine, SwitchToMidSideRotatesThenSharesCurves)
{
    const int n = 2048;
    const auto s = stereoSignal(48000);
    vesk::StereoEngine engine;
    engine.prepare(rate, tuningFor(n), 2);
    vesk::StereoParams p;
    p.depth = 0.0f; // no cut, so the output shows the rotation cancelling
    engine.setParams(p);

    Stereo out = s;
    const int before = 8192;
    engine.process(out.left.data(), out.right.data(), before);
    EXPECT_EQ(engine.shareCountdown, 0);

    p.stereoMode = 2;
    engine.setParams(p);
    int pos = before;
    int rotating = 0;
    // One sample per call gives the exact length of the rotation. The comparison is exact, so the
    // angle has to land on this very float; the assertion ends the loop if it does not.
    while (engine.angle != 0.7853982f)
    {
        engine.process(out.left.data() + pos, out.right.data() + pos, 1);
        ++pos;
        ++rotating;
        ASSERT_LT(rotating, 5000);
    }
    EXPECT_NEAR(rotating, 4096, 1);
    // The last sample between the bases restarted the countdown at N + 512; it
    // and the settled sample after it each counted one down.
    EXPECT_EQ(engine.shareCountdown, n + 512 - 2);

    GainLog log;
    log.attach(engine);
    // The countdown stands at 2048 + 510 = 2558; taking 2458 samples leaves 100, and curves are
    // still shared up to there.
    engine.process(out.left.data() + pos, out.right.data() + pos, n + 510 - 100);
    pos += n + 510 - 100;
    EXPECT_EQ(engine.shareCountdown, 100);
    for (size_t f = 0; f < log.gains[0].size(); ++f)
        ASSERT_EQ(log.gains[0][f], log.gains[1][f]);
    // 200 samples against a remaining 100: the countdown stops at 0 and does not go negative.
    engine.process(out.left.data() + pos, out.right.data() + pos, 200);
    pos += 200;
    EXPECT_EQ(engine.shareCountdown, 0);
    engine.process(out.left.data() + pos, out.right.data() + pos, (int) s.left.size() - pos);

    // Throughout the switch the output is the input delayed by N.
    EXPECT_LT(maxDelayError(s.left, out.left, n), 2e-6f);
    EXPECT_LT(maxDelayError(s.right, out.right, n), 2e-6f);
}

TEST(StereoEngine, SharedCurvesDuringRotationAreTheFirstEnginesDecision)
{
    // With cutting on, both channels get engine 0's curves while sharing, even
    // though engine 1 keeps deciding on its own signal.
    const auto s = stereoSignal(48000);
    vesk::StereoEngine engine;
    engine.prepare(rate, vesk::Tuning {}, 2);
    vesk::StereoParams p;
    engine.setParams(p);
    Stereo out = s;
    engine.process(out.left.data(), out.right.data(), 24000);
    p.stereoMode = 2;
    engine.setParams(p);
    GainLog log;
    log.attach(engine);
    engine.process(out.left.data() + 24000, out.right.data() + 24000, 4096);
    ASSERT_FALSE(log.gains[0].empty());
    // Curves are taken over on decision frames; a frame before the first one
    // still applies engine 1's own last decision.
    const size_t first = log.frames[0][0] % 2 == 0 ? 0 : 1;
    // Starting at sample 24000 has to put an odd frame first in the log. With an even one, this
    // line and the loop below would demand opposite results for index 0.
    EXPECT_NE(log.gains[0][0], log.gains[1][0]) << "the fixture cuts the channels differently";
    for (size_t f = first; f < log.gains[0].size(); ++f)
        ASSERT_EQ(log.gains[0][f], log.gains[1][f]) << "frame " << log.frames[0][f];
    EXPECT_GT(engine.engines[1].peakCount, 0) << "engine 1 still decides on its own spectrum";
}

TEST(StereoEngine, MonoProcessesTheLeftChannelOnly)
{
    const auto s = stereoSignal(24000);
    // The default Tuning used below has to mean 2048 points too, or these outputs could not match.
    const auto expectedLeft = runSingle(s.left, vesk::Params {}, 2048);

    vesk::StereoEngine nullRight;
    nullRight.prepare(rate, vesk::Tuning {}, 2);
    nullRight.setParams(vesk::StereoParams {});
    EXPECT_EQ(runStereo(nullRight, s, 512, true).left, expectedLeft);

    // The other way to be mono: prepared for one channel but still handed a right buffer.
    vesk::StereoEngine oneChannel;
    oneChannel.prepare(rate, vesk::Tuning {}, 1);
    oneChannel.setParams(vesk::StereoParams {});
    const auto out = runStereo(oneChannel, s, 512);
    EXPECT_EQ(out.left, expectedLeft);
    EXPECT_EQ(out.right, s.right) << "right is left untouched";
}

TEST(StereoEngine, EmptyCallOnlySetsFollowersAndTrimSnap)
{
    vesk::StereoEngine engine;
    engine.prepare(rate, vesk::Tuning {}, 2);
    vesk::StereoParams p;
    p.stereoMode = 1;
    p.trimDb = -6.0f;
    engine.setParams(p);
    float l = 0.5f, r = 0.25f;
    engine.process(&l, &r, 0);
    EXPECT_TRUE(engine.engines[1].follower);
    EXPECT_FALSE(engine.trimSnap);
    // -6 dB is a factor of about 0.501187, reached in one step although there are no samples to
    // ramp over.
    EXPECT_FLOAT_EQ(engine.trimCurrent, std::pow(10.0f, -6.0f / 20.0f));
    EXPECT_EQ(engine.engines[0].sampleCounter, 0);
    EXPECT_EQ(engine.historyPos, 0);
    EXPECT_EQ(l, 0.5f);
    EXPECT_EQ(r, 0.25f);
}

TEST(StereoEngine, LeavingLinkedModeResetsOnlyTheSecondEnginesDetectors)
{
    const auto s = stereoSignal(24000);
    vesk::StereoEngine engine;
    engine.prepare(rate, vesk::Tuning {}, 2);
    vesk::StereoParams p;
    engine.setParams(p);
    Stereo out = s;
    // Gives engine 1 a non-zero prominence of its own, without which the later zero check would
    // prove nothing.
    engine.process(out.left.data(), out.right.data(), 12000);
    const auto nonZero = [](const std::vector<float>& v) {
        return std::any_of(v.begin(), v.end(), [](float x) { return x != 0.0f; });
    };
    ASSERT_TRUE(nonZero(engine.engines[1].detector.prominence));

    p.stereoMode = 1;
    engine.setParams(p);
    engine.process(out.left.data() + 12000, out.right.data() + 12000, 6000);
    EXPECT_TRUE(nonZero(engine.engines[1].detector.prominence)) << "entering linked mode resets nothing";

    p.stereoMode = 0;
    engine.setParams(p);
    // Zero samples let the mode change act without new audio that could fill the prominence again.
    engine.process(out.left.data(), out.right.data(), 0);
    EXPECT_FALSE(engine.engines[1].follower);
    EXPECT_FALSE(nonZero(engine.engines[1].detector.prominence));
    EXPECT_TRUE(nonZero(engine.engines[0].detector.prominence));
}

TEST(StereoEngine, TrimStartsAtItsValueAndRampsOnChange)
{
    const auto s = stereoSignal(24000);
    vesk::StereoEngine engine;
    engine.prepare(rate, vesk::Tuning {}, 2);
    vesk::StereoParams p;
    p.depth = 0.0f;
    p.trimDb = -6.0f;
    engine.setParams(p);
    Stereo out = s;
    const int half = 12000;
    engine.process(out.left.data(), out.right.data(), half);
    const float t = std::pow(10.0f, -6.0f / 20.0f);
    // The first 2048 outputs are the engine's delay, so checking starts where real input arrives.
    for (int i = 2048; i < half; ++i)
        ASSERT_NEAR(out.left[(size_t) i], s.left[(size_t) i - 2048] * t, 2e-6f) << "no ramp from 0 dB at the start";

    p.trimDb = 0.0f;
    engine.setParams(p);
    engine.process(out.left.data() + half, out.right.data() + half, (int) s.left.size() - half);
    // Least-squares gain of the output against the delayed input over 16 samples around i. A ratio
    // of single samples would be unstable near zero crossings.
    const auto gainAt = [&](int i) {
        double num = 0.0, den = 0.0;
        for (int j = i - 8; j < i + 8; ++j)
        {
            num += (double) out.left[(size_t) j] * s.left[(size_t) j - 2048];
            den += (double) s.left[(size_t) j - 2048] * s.left[(size_t) j - 2048];
        }
        return num / den;
    };
    // The window covers samples 0 to 15 after the change. The ramp starts there without waiting
    // for the 2048-sample delay: from 0.501 it should be at about 0.511 after 8 samples and 0.816
    // after 384.
    EXPECT_NEAR(gainAt(half + 8), 1.0 - (1.0 - t) * std::exp(-8.0 / 384.0), 0.003) << "no jump";
    EXPECT_NEAR(gainAt(half + 384), 1.0 - (1.0 - t) * std::exp(-1.0), 0.01) << "8 ms time constant";
    EXPECT_NEAR(gainAt(half + 9000), 1.0, 1e-4);

    engine.reset();
    EXPECT_TRUE(engine.trimSnap);
}

TEST(StereoEngine, BadSampleOnOneSideDoesNotReachTheOther)
{
    const auto clean = stereoSignal(24000);
    auto dirty = clean;
    // A NaN and an absurdly large sample are expected to count as silence, so the reference has
    // zeros in their place.
    dirty.left[5000] = std::numeric_limits<float>::quiet_NaN();
    dirty.left[9000] = 1e9f;
    auto zeroed = clean;
    zeroed.left[5000] = 0.0f;
    zeroed.left[9000] = 0.0f;
    for (const int mode : { 0, 1, 2 })
    {
        vesk::StereoParams p;
        p.stereoMode = mode;
        vesk::StereoEngine a, b;
        a.setParams(p);
        b.setParams(p);
        a.prepare(rate, vesk::Tuning {}, 2);
        b.prepare(rate, vesk::Tuning {}, 2);
        const auto fromDirty = runStereo(a, dirty, 512);
        const auto fromZeroed = runStereo(b, zeroed, 512);
        // A NaN that got through would fail this too, as it equals nothing, not even itself.
        EXPECT_EQ(fromDirty.left, fromZeroed.left) << "mode " << mode;
        EXPECT_EQ(fromDirty.right, fromZeroed.right) << "mode " << mode;
    }
}

TEST(StereoEngine, ProcessNeverAllocates)
{
    const auto s = stereoSignal(48000 * 3);
    for (const int fftSize : { 1024, 2048, 4096 })
        for (const int mode : { 0, 1, 2 })
        {
            vesk::StereoEngine engine;
            vesk::StereoParams p;
            p.stereoMode = mode;
            p.trimDb = -3.0f;
            p.focusLowHz = 200.0f;
            p.bands[3].gainDb = 4.0f;
            engine.setParams(p);
            engine.prepare(rate, tuningFor(fftSize), 2);
            engine.setParams(p);
            Stereo out = s;

            // Opened after prepare and the copy of the signal; from here on setParams and reset
            // are counted along with process.
            const kirne::test::AllocationScope scope;
            const int third = (int) s.left.size() / 3;
            engine.process(out.left.data(), out.right.data(), third);
            // Switch modes and flags mid-stream: rotation, sharing, leaving follower
            // mode, and every setting whose change is recomputed while processing.
            p.stereoMode = (mode + 1) % 3;
            p.lowProtectHz = 0.0f;
            p.delta = true;
            p.hardMode = true;
            p.sharpness = 0.8f;
            p.attackScale = 0.5f;
            p.releaseScale = 2.0f;
            p.focusHighHz = 8000.0f;
            p.bands[1].gainDb = -3.0f;
            // From 0 the switch goes to 1, from 1 to 2 and from 2 to 0, so linked mode is both
            // entered and left across the runs.
            engine.setParams(p);
            for (int i = third; i < 2 * third; i += 333)
                engine.process(out.left.data() + i, out.right.data() + i, std::min(333, 2 * third - i));
            p.stereoMode = mode;
            p.bypass = true;
            engine.setParams(p);
            engine.reset();
            engine.process(out.left.data() + 2 * third, out.right.data() + 2 * third, third);
            // A null right channel in an engine prepared for two takes the mono path.
            engine.process(out.left.data(), nullptr, 4096);
            EXPECT_EQ(scope.count(), 0) << "FFT " << fftSize << ", mode " << mode;
        }
}
