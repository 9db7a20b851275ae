/*
 * Starts the host program as a child process and judges it by its exit code, its printed text and
 * the files it leaves. Render tests write their input with writeWav, hand full paths to run, and
 * compare the results through readWav or as raw bytes. gtest builds the fixture, temporary home
 * included, anew for each test, so none relies on files from another. State files are also parsed
 * inside the test process, and one test checks that parser and its writer without starting the
 * program.
 */
#include "FileSizeLimit.h"
#include "HostProgram.h"
#include "StateFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
using kirne::test::HostProgramTest;

TEST_F (HostProgramTest, ListsParametersWithTextsAndLatency)
{
    // The depth is given as a fraction and listed as a percentage: 0.4 must come back as "40 %".
    const auto result = run ({ "--quality", "LOW LAT", "--set", "depth=0.4", "params" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("Depth")) << result.output;
    EXPECT_TRUE (result.output.contains ("40 %"));
    EXPECT_TRUE (result.output.contains ("LOW LAT"));
    EXPECT_TRUE (result.output.contains ("latency: 1024 samples"));
}

TEST_F (HostProgramTest, BadRequestsFailWithAClearMessageAndWriteNothing)
{
    writeWav ("stereo.wav", 2, 4800);
    writeWav ("quad.wav", 4, 4800);
    file ("text.wav").replaceWithText ("not audio");
    const auto out = file ("out.wav").getFullPathName();

    struct Case
    {
        juce::StringArray args;
        const char* message;
    };
    // The quad file is well-formed, so only its channel count can be refused. text.wav serves
    // twice, as audio that cannot be read and as a state that cannot be read. The last three rows
    // ask for the latency and name no output.
    const Case cases[] = {
        { { "render", file ("missing.wav").getFullPathName(), out }, "input file not found" },
        { { "render", file ("text.wav").getFullPathName(), out }, "cannot read" },
        { { "render", file ("quad.wav").getFullPathName(), out }, "unsupported channel count 4" },
        { { "--set", "loudness=3", "render", file ("stereo.wav").getFullPathName(), out }, "unknown parameter 'loudness'" },
        { { "--set", "depth=1.5", "render", file ("stereo.wav").getFullPathName(), out }, "out of range" },
        { { "--quality", "ULTRA", "render", file ("stereo.wav").getFullPathName(), out }, "out of range" },
        { { "--block", "0", "render", file ("stereo.wav").getFullPathName(), out }, "block size" },
        { { "--preset", "VOCALS/NO SUCH", "render", file ("stereo.wav").getFullPathName(), out }, "unknown preset" },
        { { "--state-in", file ("missing.plist").getFullPathName(), "latency" }, "state file not found" },
        { { "--state-in", file ("text.wav").getFullPathName(), "latency" }, "not a readable host state" },
        { { "--format", "vst3", "--plugin", file ("none.vst3").getFullPathName(), "latency" }, "not found" },
    };

    for (const auto& c : cases)
    {
        // A program that does not start, or is killed at the time limit, leaves exitCode at -1 and
        // the output empty. The exit code check alone would pass then; the message check is what
        // catches it.
        const auto result = run (c.args);
        EXPECT_NE (result.exitCode, 0) << c.args.joinIntoString (" ");
        EXPECT_TRUE (result.output.contains (c.message)) << c.args.joinIntoString (" ") << "\n" << result.output;
        EXPECT_FALSE (file ("out.wav").exists()) << c.args.joinIntoString (" ");
    }
    // No temporary file is left behind either.
    EXPECT_EQ (home.path().findChildFiles (juce::File::findFiles, false, "*out*").size(), 0);
}

TEST_F (HostProgramTest, AskedForHelpGoesToStdoutAndSucceedsAWrongCommandLineFails)
{
    struct Case
    {
        juce::StringArray args;
        int exitCode; // 0: the usage on stdout only; 2: on stderr only
    };
    const Case cases[] = {
        { { "--help" }, 0 }, { { "-h" }, 0 },       { { "--block", "64", "--help", "latency" }, 0 },
        { {}, 2 },           { { "frobnicate" }, 2 }, { { "--block", "64" }, 2 },
    };
    for (const auto& c : cases)
    {
        const auto label = "kirne-host " + c.args.joinIntoString (" ");
        // With both streams asked for, run returns them mixed in one string, so each command line
        // is run twice, once per stream, to tell where the usage went.
        const auto out = run (c.args, 60000, juce::ChildProcess::wantStdOut);
        const auto err = run (c.args, 60000, juce::ChildProcess::wantStdErr);
        EXPECT_EQ (out.exitCode, c.exitCode) << label;
        EXPECT_EQ (err.exitCode, c.exitCode) << label;
        // Comparing two truth values checks both directions: the usage must be on stdout for code
        // 0 and must be absent there for code 2.
        EXPECT_EQ (out.output.contains ("usage: kirne-host"), c.exitCode == 0) << label << "\nstdout: " << out.output;
        EXPECT_EQ (err.output.contains ("usage: kirne-host"), c.exitCode == 2) << label << "\nstderr: " << err.output;
        if (c.exitCode == 0)
            EXPECT_TRUE (out.output.contains ("--state-out FILE")) << label << ": the whole usage";
    }
}

TEST_F (HostProgramTest, RenderIsTheSameForAnyHostBlockSizeAndCompensatesTheLatency)
{
    // 30000 samples divide evenly into blocks of 1000 only. Blocks of 64 leave a last one of 48
    // samples (468 * 64 = 29952) and blocks of 4096 leave 1328, so short final blocks are covered
    // too.
    const auto input = writeWav ("in.wav", 2, 30000);
    for (const char* block : { "64", "1000", "4096" })
    {
        // The block size doubles as the output's file name, which keeps the three renders apart
        // for the comparison below.
        const auto result = run ({ "--block", block, "--quality", "HIGH", "render", input.getFullPathName(),
                                   file (block).getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.contains ("latency: 4096 samples")) << result.output;
    }

    const auto a = readWav (file ("64"));
    const auto b = readWav (file ("1000"));
    const auto c = readWav (file ("4096"));
    // The output is as long as the input: the 4096 samples of latency neither lengthen it nor cut
    // its end.
    ASSERT_EQ (a.getNumSamples(), 30000);
    ASSERT_EQ (a.getNumChannels(), 2);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 30000; ++i)
        {
            // Equality is exact, with no tolerance. ASSERT stops at the first differing sample,
            // where EXPECT could print tens of thousands of failures.
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << ch << " " << i;
            ASSERT_EQ (a.getSample (ch, i), c.getSample (ch, i)) << ch << " " << i;
        }
    // Aligned with the input: the first samples are sound, not the engine's silent delay.
    EXPECT_GT (a.getMagnitude (0, 0, 200), 0.01f);
}

TEST_F (HostProgramTest, MonoFilesRenderAndAFailedRenderLeavesAnExistingOutputAlone)
{
    const auto mono = writeWav ("mono.wav", 1, 9000);
    const auto out = file ("out.wav");
    auto result = run ({ "render", mono.getFullPathName(), out.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_EQ (readWav (out).getNumChannels(), 1);

    juce::MemoryBlock before, after;
    out.loadFileAsData (before);
    // The second render aims at the file the first one wrote, with a mix that is refused, so the
    // bytes on disk must stay as they were.
    result = run ({ "--set", "mix=2", "render", mono.getFullPathName(), out.getFullPathName() });
    EXPECT_NE (result.exitCode, 0);
    out.loadFileAsData (after);
    EXPECT_EQ (after, before);
}

TEST_F (HostProgramTest, StateAndPresetReachTheProcessor)
{
    const auto state = file ("state.plist");
    auto result = run ({ "--preset", "VOCALS/AIRY TOP", "--set", "trim=-3", "--state-out", state.getFullPathName(), "latency" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    juce::MemoryBlock block;
    juce::MemoryBlock bytes;
    ASSERT_TRUE (state.loadFileAsData (bytes));
    // The file's bytes go in first and the plug-in's own state comes out second; getXmlFromBinary
    // needs the latter, not the file's text.
    ASSERT_TRUE (kirne::host::parseStateFile (bytes, block));
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    // The stored name is the part after the slash, without "VOCALS/".
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "AIRY TOP");

    // This new process gets neither --preset nor --set, so the trim of -3 has to travel through
    // the file.
    result = run ({ "--state-in", state.getFullPathName(), "params" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("6.00 kHz")) << result.output;
    EXPECT_TRUE (result.output.contains ("-3.0 dB")) << result.output;
}

TEST_F (HostProgramTest, StateOutOnAFullDiskFailsAndKeepsTheOldFile)
{
    const auto state = file ("state.plist");
    ASSERT_EQ (run ({ "--state-out", state.getFullPathName(), "latency" }).exitCode, 0);
    juce::MemoryBlock before;
    ASSERT_TRUE (state.loadFileAsData (before));

    // A named string keeps the characters behind toRawUTF8 alive until the call below has
    // returned.
    const auto path = state.getFullPathName();
    // The limit is half the size of the file just written, so a new state of about the same size
    // cannot be written whole.
    const int code = kirne::test::runProgramWithFileSizeLimit (
        (rlim_t) before.getSize() / 2, { KIRNE_HOST_PROGRAM, "--set", "trim=-3", "--state-out", path.toRawUTF8(), "latency" });
    EXPECT_NE (code, 0);
    juce::MemoryBlock after;
    ASSERT_TRUE (state.loadFileAsData (after));
    EXPECT_EQ (after, before);
    // findFiles without ignoreHiddenFiles also returns names that begin with a dot, which
    // filesInHome would leave out.
    EXPECT_EQ (state.getParentDirectory().findChildFiles (juce::File::findFiles, false, ".state.plist*").size(), 0);
}

TEST (StateFile, RefusesHostileTextAndReadsWhatItWrites)
{
    const std::string hostile[] = {
        "<U><?" "?>>",
        "<plist><dict><key>jucePluginState</key><data>&#x41",
        "<!DOCTYPE x [<!ENTITY d \"QUJD\">]><plist><dict><key>jucePluginState</key><data>&d;</data></dict></plist>",
        "<plist a=\"\xe8",
        "<plist version=\"1.0\" version=\"1.1\"><dict><key>jucePluginState</key><data>QUJD</data></dict></plist>",
    };
    for (const auto& text : hostile)
    {
        juce::MemoryBlock state;
        // The block holds exactly size() bytes with no terminating zero, so the parser has to stop
        // by length, even where the text breaks off halfway.
        EXPECT_FALSE (kirne::host::parseStateFile ({ text.data(), text.size() }, state)) << text;
    }

    // Eight bytes: two control bytes, the five letters and 0xff, without the literal's terminating
    // zero. 0xff never occurs in UTF-8, so the state cannot pass through the text unencoded.
    const juce::MemoryBlock original ("\x01\x02state\xff", 8);
    const auto written = kirne::host::stateFileText (original);
    juce::MemoryBlock state;
    ASSERT_TRUE (kirne::host::parseStateFile ({ written.toRawUTF8(), written.getNumBytesAsUTF8() }, state));
    EXPECT_EQ (state, original);
}
} // namespace

namespace
{
TEST_F (HostProgramTest, DemoWritesBothFilesAndLowersEveryResonance)
{
    // Neither file exists yet: demo writes its own input as well as the output.
    const auto in = file ("input.wav");
    const auto out = file ("output.wav");
    const auto result = run ({ "demo", in.getFullPathName(), out.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    EXPECT_EQ (readWav (in).getNumSamples(), readWav (out).getNumSamples());
    EXPECT_TRUE (result.output.contains ("latency: 2048 samples"));

    int resonances = 0;
    for (const auto& line : juce::StringArray::fromLines (result.output))
        if (line.startsWith ("resonance at "))
        {
            ++resonances;
            // The number is read from just after "lowered by ". If that phrase is missing the text
            // is empty, reads as 0 and fails the check.
            EXPECT_GT (line.fromFirstOccurrenceOf ("lowered by ", false, false).getFloatValue(), 0.5f) << line;
        }
    // Without this count, output with no resonance lines would pass, as the loop would have
    // checked nothing.
    EXPECT_EQ (resonances, 4);
}
} // namespace
