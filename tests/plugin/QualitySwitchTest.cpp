#include "ProcessorFixture.h"

#include <cmath>

namespace
{
// The processor's output is checked against stand-alone engines fed the same
// input: the engines are deterministic, so the crossfade can be checked exactly.
class QualitySwitchTest : public kirne::test::ProcessorFixture
{
protected:
    static constexpr int chunk = 1024;

    QualitySwitchTest()
    {
        prepare();
        for (int q = 0; q < 3; ++q)
            prepareReference (q);
    }

    void prepareReference (int q)
    {
        vesk::Tuning tuning;
        tuning.fftSize = reso::qualityFft[q];
        const auto p = proc->currentParams (false);
        reference[q].setParams (p);
        reference[q].prepare (48000.0, tuning, 2);
        reference[q].setParams (p);
    }

    // Runs the processor on chunk c of the input in one block and returns its output.
    juce::AudioBuffer<float> processChunk (int c)
    {
        juce::AudioBuffer<float> block (2, chunk);
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, ch, c * chunk, chunk);
        juce::MidiBuffer midi;
        proc->processBlock (block, midi);
        return block;
    }

    juce::AudioBuffer<float> referenceChunk (int q, int c)
    {
        juce::AudioBuffer<float> block (2, chunk);
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, ch, c * chunk, chunk);
        reference[q].setParams (proc->currentParams (false));
        reference[q].process (block.getWritePointer (0), block.getWritePointer (1), chunk);
        return block;
    }

    static float fadeGain (int k)
    {
        return (1.0f - std::cos (3.1415927f * (float) std::min (k, 2048) / 2048.0f)) * 0.5f;
    }

    static void expectEqual (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected,
                             const char* what, int c)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < actual.getNumSamples(); ++i)
                ASSERT_NEAR (actual.getSample (ch, i), expected.getSample (ch, i), 1e-6f)
                    << what << ", chunk " << c << ", channel " << ch << ", sample " << i;
    }

    void setQuality (int q) { setPlain ("quality", (float) q); }

    juce::AudioBuffer<float> input = signal (2, 40 * chunk);
    std::array<vesk::StereoEngine, 3> reference;
};

TEST_F (QualitySwitchTest, NormalToHighWarmsFiveChunksThenFadesOverTwo)
{
    int c = 0;
    for (; c < 2; ++c)
        expectEqual (processChunk (c), referenceChunk (1, c), "before the switch", c);

    setQuality (2);
    const int start = c;
    for (; c < start + 9; ++c)
    {
        const auto actual = processChunk (c);
        const auto normal = referenceChunk (1, c);
        const auto high = referenceChunk (2, c);
        const int fadeChunk = c - start - 5;

        if (fadeChunk < 0)
            expectEqual (actual, normal, "warming", c);
        else if (fadeChunk < 2)
        {
            auto expected = normal;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < chunk; ++i)
                {
                    const float n = normal.getSample (ch, i);
                    expected.setSample (ch, i, n + (high.getSample (ch, i) - n) * fadeGain (fadeChunk * chunk + i));
                }
            expectEqual (actual, expected, "fading", c);
        }
        else
            expectEqual (actual, high, "after the fade", c);

        // The display follows the new engine only once the fade is over.
        EXPECT_EQ (proc->tapEngine.load(), fadeChunk < 1 ? 1 : 2) << "chunk " << c;
    }
}

TEST_F (QualitySwitchTest, ChangeDuringTheSwitchWaitsForItToEnd)
{
    processChunk (0);
    setQuality (2);
    processChunk (1);  // starts warming HIGH
    setQuality (0);    // ignored until HIGH is in
    for (int c = 2; c < 8; ++c)
        processChunk (c);
    EXPECT_EQ (proc->activeEngine, 2);
    EXPECT_EQ (proc->switchState, 0);

    // The next chunk starts the switch to LOW LAT: 1536 samples of warm-up, 2048 of fade.
    processChunk (8);
    EXPECT_EQ (proc->targetEngine, 0);
    processChunk (9);
    EXPECT_EQ (proc->switchState, 2);
    processChunk (10);
    processChunk (11);
    EXPECT_EQ (proc->switchState, 0);
    EXPECT_EQ (proc->activeEngine, 0);
    EXPECT_EQ (proc->tapEngine.load(), 0);
}

TEST_F (QualitySwitchTest, ResetDuringTheFadeEndsItOnTheCurrentQuality)
{
    setQuality (2);
    for (int c = 0; c < 6; ++c) // five chunks of warm-up, one of fade
        processChunk (c);
    ASSERT_EQ (proc->switchState, 2);

    proc->reset();
    EXPECT_EQ (proc->switchState, 0);
    EXPECT_EQ (proc->activeEngine, 2);
    EXPECT_EQ (proc->tapEngine.load(), 2);

    // From here on the output is the HIGH engine's, started from a reset.
    reference[2].reset();
    for (int c = 6; c < 9; ++c)
        expectEqual (processChunk (c), referenceChunk (2, c), "after reset", c);
}

TEST_F (QualitySwitchTest, ABlockOf2500IsProcessedAsChunksOf1024And1024And452)
{
    // A switch to LOW LAT warms 1536 samples: with chunks of 1024 the warm-up ends
    // with the second chunk and the third chunk (452 samples) is the start of the fade.
    setQuality (0);
    juce::AudioBuffer<float> block (2, 2500);
    for (int ch = 0; ch < 2; ++ch)
        block.copyFrom (ch, 0, input, ch, 0, 2500);
    juce::MidiBuffer midi;
    proc->processBlock (block, midi);

    juce::AudioBuffer<float> normal (2, 2500), low (2, 2500);
    for (int ch = 0; ch < 2; ++ch)
    {
        normal.copyFrom (ch, 0, input, ch, 0, 2500);
        low.copyFrom (ch, 0, input, ch, 0, 2500);
    }
    const auto p = proc->currentParams (false);
    reference[1].setParams (p);
    reference[1].process (normal.getWritePointer (0), normal.getWritePointer (1), 2500);
    reference[0].setParams (p);
    reference[0].process (low.getWritePointer (0), low.getWritePointer (1), 2500);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2500; ++i)
        {
            const float n = normal.getSample (ch, i);
            const float expected = i < 2048 ? n : n + (low.getSample (ch, i) - n) * fadeGain (i - 2048);
            ASSERT_NEAR (block.getSample (ch, i), expected, 1e-6f) << "channel " << ch << ", sample " << i;
        }
    EXPECT_EQ (proc->switchState, 2);
    EXPECT_EQ (proc->fadePos, 452);
}
} // namespace
