/*
 * Sends test signals through the fixture's processor and compares what comes back, sample by
 * sample, with what went in. The tests cover buffers with more or fewer channels than the engines,
 * forced bypass, allocations during processing and the fixed answers a host asks for. Engine state
 * carries over from one run to the next, so tests that compare two runs call reset between them.
 */
#include "AllocationCounter.h"
#include "ProcessorFixture.h"

namespace
{
class AudioRoadTest : public kirne::test::ProcessorFixture
{
protected:
    // The buffer is taken by value because processing overwrites it in place; the caller's input
    // stays intact for the comparison.
    juce::AudioBuffer<float> run (juce::AudioBuffer<float> buffer, bool bypassed = false)
    {
        juce::MidiBuffer midi;
        if (bypassed)
            proc->processBlockBypassed (buffer, midi);
        else
            proc->processBlock (buffer, midi);
        return buffer;
    }

    // Exact equality, with no tolerance: this is for channels that must be passed on bit for bit
    // or repeat an earlier run. b needs at least as many samples as a.
    static bool sameChannel (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int ch)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;
        return true;
    }

    static bool silent (const juce::AudioBuffer<float>& a, int ch) { return a.getMagnitude (ch, 0, a.getNumSamples()) == 0.0f; }
};

TEST_F (AudioRoadTest, ExtraChannelsComeBackSilentBeforeAndAfterPrepare)
{
    const auto input = signal (4, 3000);

    // No prepare yet: the first two channels must come back unchanged, while channels 2 and 3 are
    // cleared even now.
    auto before = run (input);
    EXPECT_TRUE (sameChannel (before, input, 0));
    EXPECT_TRUE (sameChannel (before, input, 1));
    EXPECT_TRUE (silent (before, 2));
    EXPECT_TRUE (silent (before, 3));

    prepare();
    auto after = run (input);
    EXPECT_FALSE (sameChannel (after, input, 0)); // delayed by the engine's latency
    EXPECT_TRUE (silent (after, 2));
    EXPECT_TRUE (silent (after, 3));
}

TEST_F (AudioRoadTest, OneChannelEnginesLeaveTheSecondChannelUntouched)
{
    prepare (1);
    EXPECT_EQ (proc->numChannels, 1);
    EXPECT_EQ (proc->engines[1].channelCount, 1);

    const auto input = signal (2, 4096);
    const auto output = run (input);
    EXPECT_FALSE (sameChannel (output, input, 0));
    EXPECT_TRUE (sameChannel (output, input, 1));

    // A mono buffer gives the same first channel.
    juce::AudioBuffer<float> mono (1, 4096);
    mono.copyFrom (0, 0, input, 0, 0, 4096);
    // Without the reset the mono run would start from the state the stereo run left, and its first
    // channel could not match exactly.
    proc->reset();
    EXPECT_TRUE (sameChannel (run (mono), output, 0));
}

TEST_F (AudioRoadTest, MonoBufferOnStereoEnginesRunsTheFirstChannelOnly)
{
    prepare (2);
    juce::AudioBuffer<float> mono = signal (1, 4096);
    const auto output = run (mono);
    EXPECT_FALSE (sameChannel (output, mono, 0));
    // Silence would also differ from the input, so the second half, samples 2048 to 4095, must
    // carry some signal.
    EXPECT_GT (output.getMagnitude (0, 2048, 2048), 0.0f);
}

TEST_F (AudioRoadTest, BypassedProcessingForcesTheEnginesBypass)
{
    // Sets an effect depth so that the processed run at the end has something to differ by from
    // the bypassed one.
    setPlain ("depth", 1.0f);
    prepare();
    const auto input = signal (2, 8192);
    // The expected delay is 2048 samples: output sample 2048 is held against input sample 0, and
    // the last one, 8191, against input sample 6143.
    const auto bypassed = run (input, true);
    // The bypass was forced for that call alone; the parameters still read as not bypassed.
    EXPECT_FALSE (proc->currentParams (false).bypass);

    // The bypassed engine passes the input through, delayed by its latency.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 2048; i < 8192; ++i)
            ASSERT_NEAR (bypassed.getSample (ch, i), input.getSample (ch, i - 2048), 1e-5f) << ch << " " << i;

    proc->reset();
    const auto processed = run (input);
    // The same delay is taken off here, so output 6000 meets input 3952 and output 7000 meets
    // input 4952. A difference at either point is enough.
    EXPECT_GT (std::abs (processed.getSample (0, 6000) - input.getSample (0, 6000 - 2048))
                   + std::abs (processed.getSample (0, 7000) - input.getSample (0, 7000 - 2048)),
               0.0f);
}

TEST_F (AudioRoadTest, NoAllocationWhileProcessingIncludingAQualitySwitch)
{
    prepare (2, 48000.0, 512);
    proc->openEditorCount = 1; // the display taps are written as well
    const auto input = signal (2, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;

    const auto processBlocks = [&] (int count) {
        kirne::test::AllocationScope scope;
        for (int b = 0; b < count; ++b)
        {
            // Processing is in place, so each round needs the input afresh. The true argument
            // keeps the block's existing memory, as a reallocation here would be counted too.
            block.makeCopyOf (input, true);
            proc->processBlock (block, midi);
        }
        return scope.count();
    };

    EXPECT_EQ (processBlocks (20), 0);
    // The parameter is set outside the counted scope. The 40 blocks that follow are 20480 samples,
    // about 0.43 s at 48 kHz, by whose end the new engine must be active.
    setPlain ("quality", 2.0f);
    EXPECT_EQ (processBlocks (40), 0);
    EXPECT_EQ (proc->activeEngine, 2);
    setPlain ("quality", 0.0f);
    EXPECT_EQ (processBlocks (40), 0);
    EXPECT_EQ (proc->activeEngine, 0);
}

TEST_F (AudioRoadTest, HostFacingAnswers)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool supported;
    };
    // Matching input and output is not enough: 5.1 on both sides is refused, as only mono to mono
    // and stereo to stereo are accepted.
    for (const auto& c : { Case { Set::mono(), Set::mono(), true }, Case { Set::stereo(), Set::stereo(), true },
                           Case { Set::mono(), Set::stereo(), false }, Case { Set::stereo(), Set::mono(), false },
                           Case { Set::create5point1(), Set::create5point1(), false } })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (proc->checkBusesLayoutSupported (layout), c.supported) << c.in.getDescription() << " -> " << c.out.getDescription();
    }

    EXPECT_EQ (proc->getBypassParameter(), proc->apvts.getParameter ("bypass"));
    EXPECT_TRUE (proc->getProgramName (0).isNotEmpty());
    EXPECT_EQ (proc->getName(), "Dravik KIRNE");
    // Adding or removing a parameter changes this count, so the number has to be updated with it.
    EXPECT_EQ (proc->getParameters().size(), 35);
}
} // namespace
