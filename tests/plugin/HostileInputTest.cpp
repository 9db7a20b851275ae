/*
 * Feeds malformed preset files, state blocks, parameter values and sample rates to the processor
 * and checks that it comes back in time, with its values unharmed. Files and blocks go to a child
 * process, which can be killed when it hangs; it prints its user preset count and depth, and the
 * tests look for the layout default, 0.310. State blocks are restored in this process as well.
 * Parameter values and sample rates are tried directly on the fixture's proc.
 */
#include "ProcessorFixture.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
// The smallest inputs found to hang, read out of bounds or disagree with themselves.
const std::string hostilePresets[] = {
    "<U><?" "?>>",
    "<!DOCTYPE x [<!ENTITY d \"<P id='depth' v='0.9'/>\">]><VOZI_ZERAVU>&d;</VOZI_ZERAVU>",
    "<VOZI_ZERAVU>&#x41",
    "<VOZI_ZERAVU name=\"\xe8",
    "<VOZI_ZERAVU><P id=\"depth\" v=\"1e4294967297\"/></VOZI_ZERAVU>",
    "<VOZI_ZERAVU><P id=\"depth\" v=\"0.9\" v=\"0.1\"/></VOZI_ZERAVU>",
};

// The same kinds of damage in the state's own tags. The exponent 4294967297 is 2^32 + 1, so a
// 32-bit counter would wrap to 1 and read the text as 10. The byte e8 announces a three-byte
// character, but the text ends there.
const std::string hostileStates[] = {
    "<U><?" "?>>",
    "<ZUVA><?" "?>text</ZUVA>",
    "<!DOCTYPE x [<!ENTITY d \"<PARAM id='depth' value='0.9'/>\">]><ZUVA>&d;</ZUVA>",
    "<ZUVA>&#x41",
    "<a b=\"\xe8",
    "<ZUVA><PARAM id=\"depth\" value=\"1e4294967297\"/></ZUVA>",
    "<ZUVA><PARAM id=\"depth\" value=\"0.9\" value=\"0.1\"/></ZUVA>",
};

// The framework's state block around an XML text: magic, length, text, a zero byte.
juce::MemoryBlock stateBlock (const std::string& xml)
{
    juce::MemoryOutputStream out;
    // Without the right first word the block would be refused before its XML was ever parsed.
    out.writeInt (0x21324356);
    out.writeInt ((int) xml.size());
    out.write (xml.data(), xml.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// If the child can't start or is killed, the exit code stays -1 and the output empty, so callers
// check finished first.
struct ChildRun
{
    bool finished = false;
    int exitCode = -1;
    juce::String output;
};

// The real paths in a second process, which is killed if it does not finish in time.
ChildRun runChild (const juce::StringArray& args)
{
    juce::StringArray command { KIRNE_HOSTILE_INPUT_CHILD };
    command.addArray (args);
    juce::ChildProcess child;
    ChildRun run;
    if (! child.start (command))
        return run;
    // Its few lines of output fit in the pipe, so it is read only once the child is done.
    run.finished = child.waitForProcessToFinish (30000);
    if (! run.finished)
    {
        child.kill();
        return run;
    }
    run.output = child.readAllProcessOutput();
    run.exitCode = (int) child.getExitCode();
    return run;
}

class HostileInputTest : public kirne::test::ProcessorFixture
{
protected:
    juce::File userDir() { return reso::PresetBank::defaultRoot().getChildFile ("UserPresets/MY PRESETS"); }

    // Writes raw bytes, since some of the texts aren't valid UTF-8. A failed ASSERT leaves this
    // function but not the test that called it.
    static void write (const juce::File& file, const std::string& bytes)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }
};

TEST_F (HostileInputTest, PresetFilesNeitherHangNorLoad)
{
    for (const auto& bytes : hostilePresets)
    {
        SCOPED_TRACE (bytes);
        write (userDir().getChildFile ("X.kirnepreset"), bytes);
        auto run = runChild ({});
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_TRUE (run.output.contains ("users=0 depth=0.310")) << run.output;
        // Removed so that the next run meets these bytes as the default preset and not as a user
        // preset.
        userDir().getChildFile ("X.kirnepreset").deleteFile();

        write (reso::PresetBank::defaultRoot().getChildFile ("default.kirnepreset"), bytes);
        run = runChild ({});
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_TRUE (run.output.contains ("users=0 depth=0.310")) << run.output;
    }
}

TEST_F (HostileInputTest, StateBlocksNeitherHangNorChangeAValue)
{
    const auto file = home.path().getChildFile ("state.bin");
    for (const auto& xml : hostileStates)
    {
        SCOPED_TRACE (xml);
        const auto block = stateBlock (xml);
        ASSERT_TRUE (file.replaceWithData (block.getData(), block.getSize()));
        const auto run = runChild ({ "state", file.getFullPathName() });
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_TRUE (run.output.contains ("depth=0.310")) << run.output;

        // In this process too, where the sanitizers watch the reads.
        setPlain ("depth", 0.5f);
        proc->setStateInformation (block.getData(), (int) block.getSize());
        // 0.5 is neither the default 0.31 nor a value in the blocks, so both a reset and an
        // accepted value would show.
        EXPECT_EQ (plain ("depth"), 0.5f);
    }
}

TEST_F (HostileInputTest, HostileParameterValuesNeverReachTheOutput)
{
    prepare();
    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f };
    juce::MidiBuffer midi;
    for (auto* parameter : proc->getParameters())
    {
        const float normal = parameter->getValue();
        for (float value : values)
        {
            auto buffer = signal (2, 1024);
            // The bad value lasts for one block, then six blocks run with the normal one. The
            // buffer is processed in place, so a bad sample left in it or in the processor's
            // memory would carry on to the check.
            parameter->setValue (value);
            proc->processBlock (buffer, midi);
            parameter->setValue (normal);
            for (int block = 0; block < 6; ++block)
                proc->processBlock (buffer, midi);

            bool finite = true;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    finite = finite && std::isfinite (buffer.getSample (ch, i));
            ASSERT_TRUE (finite) << parameter->getName (32) << " = " << value;
        }
    }
}

TEST_F (HostileInputTest, UnusableSampleRatesProcessNothing)
{
    juce::MidiBuffer midi;
    for (double rate : { 0.0, -1.0, std::nan ("") })
    {
        proc->setPlayConfigDetails (2, 2, rate, 0);
        proc->prepareToPlay (rate, 0);
        // An untouched copy, as the samples must pass through exactly equal.
        const auto input = signal (2, 512);
        auto buffer = input;
        proc->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << rate;
        proc->reset();
    }

    prepare();
    auto buffer = signal (2, 4096);
    proc->processBlock (buffer, midi);
    // Looks at the second half, since the latency of 2048 samples at the default quality may leave
    // the first half silent.
    EXPECT_GT (buffer.getMagnitude (2048, 2048), 0.0f);
}
} // namespace
