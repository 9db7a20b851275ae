/*
 * Saves a processor's state to a memory block and restores it, to check what survives, what is
 * clamped and what is refused. Most tests restore into a fresh processor, so a matching value must
 * have come from the block; some first change the block's XML through edited. The others restore
 * into the fixture's own proc, where a listener counts latency changes or a second thread competes
 * with preset loading. Parameters, window size, preset label and edit slots are then read back.
 */
#include "ProcessorFixture.h"

#include <atomic>
#include <thread>

namespace
{
class HostStateTest : public kirne::test::ProcessorFixture
{
protected:
    juce::MemoryBlock save (reso::ViziVidudodiv& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    static void restore (reso::ViziVidudodiv& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    // A saved state with its XML changed by edit.
    juce::MemoryBlock edited (const std::function<void (juce::XmlElement&)>& edit)
    {
        // The block from the first save is a temporary that lives to the end of this statement, so
        // its bytes stay valid while they are parsed. The size comes from a second save, so two
        // saves in a row must be equally long.
        auto xml = juce::AudioProcessor::getXmlFromBinary (save (*proc).getData(), (int) save (*proc).getSize());
        edit (*xml);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    }

    std::vector<float> values (reso::ViziVidudodiv& p)
    {
        // Normalised values in parameter order, so the vectors of two processors compare index by
        // index.
        std::vector<float> v;
        for (auto* parameter : p.getParameters())
            v.push_back (parameter->getValue());
        return v;
    }

    static float plainOf (reso::ViziVidudodiv& p, const char* id)
    {
        // The ID must exist, as getParameter gives null for an unknown one.
        auto& parameter = *p.apvts.getParameter (id);
        return parameter.convertFrom0to1 (parameter.getValue());
    }

    std::unique_ptr<reso::ViziVidudodiv> fresh() { return std::make_unique<reso::ViziVidudodiv>(); }
};

TEST_F (HostStateTest, RoundTripKeepsParametersWindowPresetAndSlots)
{
    // These four differ from their layout defaults of 0.31, 1, 250 and 0, so a parameter that was
    // not restored would show.
    setPlain ("depth", 0.8f);
    setPlain ("quality", 2.0f);
    setPlain ("low_protect", 90.0f);
    setPlain ("b2_gain", -4.5f);
    proc->uiW = 1200;
    proc->uiH = 700;
    proc->uiSizeKnown = true;
    proc->presetFolder = "VOCALS";
    // No bank entry has this name, so the label must come from the saved text and not from a
    // lookup.
    proc->presetName = "GONE FROM THE BANK";
    proc->editState.selectSlot (true);

    auto other = fresh();
    restore (*other, save (*proc));

    EXPECT_EQ (values (*other), values (*proc));
    EXPECT_EQ (other->uiW.load(), 1200);
    EXPECT_EQ (other->uiH.load(), 700);
    EXPECT_TRUE (other->uiSizeKnown.load());
    EXPECT_EQ (other->presetLabel(), "VOCALS / GONE FROM THE BANK");
    EXPECT_TRUE (other->editState.activeIsB);
    EXPECT_EQ (other->editState.serialise(), proc->editState.serialise());
}

TEST_F (HostStateTest, StateWithoutWindowSizeLeavesTheDefaults)
{
    auto other = fresh();
    restore (*other, save (*proc));
    EXPECT_EQ (other->uiW.load(), 1000);
    EXPECT_EQ (other->uiH.load(), 560);
    EXPECT_FALSE (other->uiSizeKnown.load());
}

TEST_F (HostStateTest, WindowSizeIsClamped)
{
    struct Case
    {
        const char* w;
        const char* h;
        int expectedW, expectedH;
    };
    // Width is held to 750 to 2000 and height to 420 to 1120: 500 rises to 750, 5000 drops to
    // 1120. Text without a number ends at the minimum, and one too large for a number at the
    // maximum.
    for (const auto& c : { Case { "500", "300", 750, 420 }, Case { "3000", "5000", 2000, 1120 },
                           Case { "1280", "720", 1280, 720 }, Case { "wide", "", 750, 420 },
                           Case { "99999999999999999999999", "-99999999999999999999", 2000, 420 },
                           Case { "1e999", "nan", 2000, 420 } })
    {
        auto block = edited ([&c] (juce::XmlElement& xml) {
            xml.setAttribute ("uiW", c.w);
            xml.setAttribute ("uiH", c.h);
        });
        auto other = fresh();
        restore (*other, block);
        EXPECT_EQ (other->uiW.load(), c.expectedW) << c.w;
        EXPECT_EQ (other->uiH.load(), c.expectedH) << c.h;
        // A corrected size still counts as known.
        EXPECT_TRUE (other->uiSizeKnown.load());
    }
}

TEST_F (HostStateTest, StateWithoutLowProtectRestores250Hz)
{
    // The block is taken first and proc then moved to 60, so the 250 below can't be a value that
    // was merely left alone.
    auto block = edited ([] (juce::XmlElement& xml) {
        for (auto* child : xml.getChildIterator())
            if (child->getStringAttribute ("id") == "low_protect")
            {
                // This deletes the element the iterator stands on, so the loop must end here and
                // not step on.
                xml.removeChildElement (child, true);
                break;
            }
    });
    setPlain ("low_protect", 60.0f);
    restore (*proc, block);
    EXPECT_NEAR (plain ("low_protect"), 250.0f, 0.01f);
}

TEST_F (HostStateTest, RestoringAnotherQualityUpdatesTheLatencyOnce)
{
    struct LatencyCounter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            count += details.latencyChanged ? 1 : 0;
        }
        int count = 0;
    } counter;

    setPlain ("quality", 2.0f);
    const auto high = save (*proc);
    setPlain ("quality", 1.0f);
    // Settles the first latency before the listener is added, so that this change isn't counted.
    prepare();
    pump();
    ASSERT_EQ (proc->getLatencySamples(), 2048);

    proc->addListener (&counter);
    restore (*proc, high);
    // The new latency arrives through the message loop, so it is waited for and not read straight
    // after the restore.
    EXPECT_TRUE (kirne::test::runLoopUntil ([this] { return proc->getLatencySamples() == 4096; }));
    pump(); // a fixed time: it shows that no second update follows
    // counter is a local and proc outlives it, so it must be taken off before the test returns.
    proc->removeListener (&counter);

    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (proc->getLatencySamples(), 4096);
    EXPECT_EQ (proc->reportedLatency.load(), 4096);
}

TEST_F (HostStateTest, ForeignOrBrokenDataChangesNothing)
{
    setPlain ("depth", 0.7f);
    proc->presetFolder = "BASS";
    proc->presetName = "BOX CUT";
    const auto before = values (*proc);
    const auto good = save (*proc);

    std::vector<juce::MemoryBlock> blocks;
    blocks.emplace_back(); // empty
    juce::Random random (42);
    // The sizes lie around the eight-byte header of magic and length: 1 is too short for it, 8 is
    // nothing else, 9 leaves one byte of text.
    for (int n : { 1, 8, 9, 64, 4096 })
    {
        juce::MemoryBlock noise ((size_t) n);
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        blocks.push_back (noise);
    }
    {
        // A well-formed block with a known parameter ID, to be refused for its root tag alone.
        juce::XmlElement other ("SOMETHING_ELSE");
        other.createNewChildElement ("PARAM")->setAttribute ("id", "depth");
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (other, block);
        blocks.push_back (block);
    }
    // Each piece lacks more than 16 bytes, so the XML itself is cut and not just the closing zero
    // byte.
    for (size_t cut = 0; cut + 16 < good.getSize(); cut += 97)
        blocks.emplace_back (good.getData(), cut);

    auto target = fresh();
    setPlain (*target, "depth", 0.7f);
    target->presetFolder = "BASS";
    target->presetName = "BOX CUT";
    for (const auto& block : blocks)
    {
        restore (*target, block);
        ASSERT_EQ (values (*target), before) << "block of " << block.getSize() << " bytes";
        ASSERT_EQ (target->presetLabel(), "BASS / BOX CUT");
    }
}

TEST_F (HostStateTest, HugeOrNonNumericValuesAreClampedOrIgnored)
{
    setPlain ("mix", 0.4f);
    auto block = edited ([] (juce::XmlElement& xml) {
        for (auto* child : xml.getChildIterator())
        {
            const auto id = child->getStringAttribute ("id");
            if (id == "depth")
                child->setAttribute ("value", "1e300");
            else if (id == "trim")
                child->setAttribute ("value", "-1e999");
            else if (id == "mix")
                child->setAttribute ("value", "nan");
            else if (id == "quality")
                child->setAttribute ("value", "123456789");
        }
        xml.setAttribute ("ab", juce::String::repeatedString ("9", 5000));
    });

    auto other = fresh();
    // Neither value is a default (1 and 0), so a kept value can be told from a reset one.
    setPlain (*other, "mix", 0.4f);
    setPlain (*other, "trim", 3.0f);
    restore (*other, block);

    EXPECT_EQ (plainOf (*other, "depth"), 1.0f);
    EXPECT_NEAR (plainOf (*other, "mix"), 0.4f, 1e-6f); // not a number: kept
    EXPECT_NEAR (plainOf (*other, "trim"), 3.0f, 1e-5f); // infinite: kept
    EXPECT_EQ (plainOf (*other, "quality"), 2.0f);
    for (int i = 0; i < reso::param::count; ++i)
        EXPECT_TRUE (std::isfinite (other->rawParams[(size_t) i]->load())) << reso::param::idAt (i);
}

TEST_F (HostStateTest, HostThreadSavesAndRestoresWhileTheEditorLoadsPresets)
{
    // Some hosts save and load the state on a thread of their own while the user works.
    proc->loadPreset (0);
    const auto saved = save (*proc);
    std::atomic<bool> stop { false };
    std::thread host ([&] {
        while (! stop)
        {
            restore (*proc, saved);
            save (*proc);
        }
    });
    for (int i = 0; i < 300; ++i)
    {
        proc->loadPreset (i % 23);
        // EXPECT and not ASSERT: returning early would destroy a thread that is still joinable,
        // which ends the process.
        EXPECT_TRUE (proc->presetLabel().contains (" / "));
        proc->editState.selectSlot ((i & 1) != 0);
    }
    stop = true;
    // The thread uses saved, stop and proc by reference, so it must be finished before they go.
    host.join();
    pump();
    EXPECT_GE (proc->currentPresetIndex(), 0);
}
} // namespace
