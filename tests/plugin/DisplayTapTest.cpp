/*
 * Checks the path of spectrum frames from the audio engines through the taps to a reader such as
 * the editor. A tap's counter goes up by two for each published frame and is odd while a write is
 * under way, so a reader can detect an unfinished frame without a lock. Publishing depends on an
 * open editor and on a decimation set in prepare. Most tests process audio or fill a tap by hand;
 * the last one runs a writer thread against a reader.
 */
#include "ProcessorFixture.h"

#include <atomic>
#include <thread>

namespace
{
class DisplayTapTest : public kirne::test::ProcessorFixture
{
protected:
    void runSamples (int channels, int samples)
    {
        auto buffer = signal (channels, samples);
        juce::MidiBuffer midi;
        proc->processBlock (buffer, midi);
    }

    bool read (int tap)
    {
        return proc->readTap (tap, spectrum.data(), gain.data(), bins, rate, windowGain);
    }

    std::vector<float> spectrum = std::vector<float> (reso::DisplayTap::maxBins);
    std::vector<float> gain = std::vector<float> (reso::DisplayTap::maxBins);
    // The -1 values are marks: a refused read must leave them as they are.
    int bins = -1;
    float rate = -1.0f, windowGain = -1.0f;
};

TEST_F (DisplayTapTest, DecimationGivesAboutSixtyFramesASecond)
{
    struct Case
    {
        double rate;
        int expected[3];
    };
    // The figures are rounded, not cut off. For quality 1 with a frame every 256 samples, 48000 /
    // 256 / 60 = 3.125 gives 3, and 44100 / 256 / 60 = 2.87 gives 3 as well.
    for (const auto& c : { Case { 48000.0, { 6, 3, 2 } }, Case { 44100.0, { 6, 3, 1 } }, Case { 96000.0, { 13, 6, 3 } } })
    {
        prepare (2, c.rate);
        for (int q = 0; q < 3; ++q)
            EXPECT_EQ (proc->tapDecimation[q], c.expected[q]) << c.rate << " Hz, quality " << q;
    }
}

TEST_F (DisplayTapTest, NothingIsPublishedWhileNoEditorIsOpen)
{
    prepare();
    runSamples (2, 48000);
    for (auto& engineTaps : proc->taps)
        for (auto& tap : engineTaps)
            EXPECT_EQ (tap.seq.load(), 0);
    EXPECT_FALSE (read (0));
}

TEST_F (DisplayTapTest, OpenEditorPublishesEveryNthFrameOfTheShownEngine)
{
    prepare();
    proc->openEditorCount = 1;
    runSamples (2, 9 * 256); // nine frames at FFT 2048, published every third

    for (int ch = 0; ch < 2; ++ch)
    {
        // Three of the nine frames are published, and each adds 2 to the counter. The engines that
        // are not shown stay at 0.
        EXPECT_EQ (proc->taps[1][ch].seq.load(), 6) << ch;
        EXPECT_EQ (proc->taps[0][ch].seq.load(), 0) << ch;
        EXPECT_EQ (proc->taps[2][ch].seq.load(), 0) << ch;
    }

    ASSERT_TRUE (read (1));
    EXPECT_EQ (bins, 1025);
    EXPECT_EQ (rate, 48000.0f);
    EXPECT_EQ (windowGain, proc->engines[1].engines[1].windowGainDb);

    // Closing the editor freezes the taps; what was published stays readable.
    proc->openEditorCount = 0;
    // These samples would bring 16 more frames, enough for several publications if the tap were
    // still live.
    runSamples (2, 4096);
    EXPECT_EQ (proc->taps[1][1].seq.load(), 6);
    EXPECT_TRUE (read (1));
}

TEST_F (DisplayTapTest, BinCountFollowsTheFftSizeAndMonoPublishesChannelZeroOnly)
{
    struct Case
    {
        int quality, bins;
    };
    for (const auto& c : { Case { 0, 513 }, Case { 2, 2049 } })
    {
        // The quality has to be set before prepare, which selects the engine. The bin counts are
        // half the FFT size plus one: 1024 gives 513 and 4096 gives 2049.
        setPlain ("quality", (float) c.quality);
        prepare (1);
        proc->openEditorCount = 1;
        runSamples (1, 8192);
        ASSERT_TRUE (read (0)) << c.quality;
        EXPECT_EQ (bins, c.bins);
        EXPECT_EQ (proc->taps[c.quality][1].seq.load(), 0);
    }
}

TEST_F (DisplayTapTest, ReadTapRejectsAnOddCounterAndAnEmptySlot)
{
    auto& tap = proc->taps[1][0];
    tap.bins = 5;
    tap.seq = 3; // a writer that never finishes
    EXPECT_FALSE (read (0));
    EXPECT_EQ (bins, -1);
    EXPECT_EQ (rate, -1.0f);
    EXPECT_EQ (windowGain, -1.0f);

    tap.seq = 4;
    // An even counter is not enough: a slot without bins is refused as well.
    tap.bins = 0;
    EXPECT_FALSE (read (0));
    EXPECT_EQ (bins, -1);
}

TEST_F (DisplayTapTest, TapNumbersAboveZeroReadChannelOne)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& tap = proc->taps[1][ch];
        tap.bins = 3;
        // The rate and the values both carry the channel, so a mix-up shows: bin 2 of channel 1
        // holds 12 at 44101 Hz.
        tap.sampleRate = 44100.0f + (float) ch;
        for (int k = 0; k < 3; ++k)
            tap.spectrumDb[k] = (float) (10 * ch + k);
        tap.seq = 2;
    }

    for (const auto& [tap, channel] : { std::pair { -4, 0 }, { 0, 0 }, { 1, 1 }, { 2, 1 }, { 7, 1 } })
    {
        ASSERT_TRUE (read (tap)) << tap;
        EXPECT_EQ (bins, 3);
        EXPECT_EQ (spectrum[2], (float) (10 * channel + 2)) << tap;
        EXPECT_EQ (rate, 44100.0f + (float) channel) << tap;
    }
}

TEST_F (DisplayTapTest, AReaderNeverAcceptsATornFrame)
{
    // Every value of frame f equals f; a frame mixing two numbers was torn.
    proc->openEditorCount = 1;
    // With a decimation of 1 every hook call publishes, so the last frame written must also be the
    // last one readable.
    proc->tapDecimation[1] = 1;
    constexpr int frames = 20000;
    std::atomic<bool> done { false };
    std::atomic<int> accepted { 0 };
    std::atomic<int> lastFrame { 0 };

    // On a loaded machine the writer can finish before the reader runs at all, so it
    // keeps writing (up to a bound) until the reader has accepted a frame.
    std::thread writer ([&] {
        std::vector<float> values (reso::DisplayTap::maxBins);
        vesk::FrameReport report;
        report.bins = reso::DisplayTap::maxBins;
        report.sampleRate = 48000.0;
        report.spectrumDb = values.data();
        report.appliedGainDb = values.data();
        int f = 0;
        // The bound is 2,000,000 frames, which a float still holds exactly, so neighbouring frame
        // numbers never look equal.
        while (f < frames || (accepted.load() == 0 && f < 100 * frames))
        {
            ++f;
            std::fill (values.begin(), values.end(), (float) f);
            reso::ViziVidudodiv::frameHook (report, &proc->hookContexts[1][0]);
        }
        // Stored before the done flag, and read only after the join.
        lastFrame = f;
        done = true;
    });

    bool torn = false, backwards = false;
    float last = 0.0f;
    while (! done)
    {
        if (! read (0))
            continue;
        ++accepted;
        const float first = spectrum[0];
        for (int k = 0; k < bins; ++k)
            torn = torn || spectrum[(size_t) k] != first || gain[(size_t) k] != first;
        // Reading the same frame twice is allowed; only a lower number counts as going backwards.
        backwards = backwards || first < last;
        last = first;
    }
    writer.join();

    EXPECT_FALSE (torn);
    EXPECT_FALSE (backwards);
    EXPECT_GT (accepted.load(), 0);
    ASSERT_TRUE (read (0));
    EXPECT_EQ (spectrum[0], (float) lastFrame.load());
}
} // namespace
