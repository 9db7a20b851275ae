/*
 * Runs the host program on malformed WAV files, on paths that are not regular files and on
 * unusable state files, and expects each to be refused with its own reason. The inputs are built
 * byte by byte with WavBytes or written as plist text, and expectRefused does the run and the
 * checks. One test goes the other way and renders rare but valid formats, so that strict checks do
 * not turn those away.
 */
#include "HostProgram.h"
#include "WavBytes.h"

#include <sys/stat.h>

namespace
{
using kirne::test::WavBytes;

class HostileInputTest : public kirne::test::HostProgramTest
{
protected:
    // Runs the host on the given arguments and checks that it fails at once with
    // the message, and leaves the files in HOME as they were.
    void expectRefused (const juce::StringArray& args, const juce::String& message, const juce::String& name)
    {
        // Taken after the caller has written its input, so the only differences the last check can
        // find come from the run itself.
        const auto before = filesInHome();
        // Short, so that a host reading /dev/zero without end cannot fill the memory for long.
        const auto result = run (args, 10000);
        // A failed ASSERT returns from this helper alone, so the caller's loop still goes on to
        // its next case.
        ASSERT_FALSE (result.timedOut) << name;
        EXPECT_EQ (result.exitCode, 1) << name << "\n" << result.output;
        EXPECT_TRUE (result.output.contains (message)) << name << "\n" << result.output;
        EXPECT_EQ (filesInHome(), before) << name;
    }
};

// One malformed file: a name for the failure output, its bytes, and a piece of text the host's
// output must contain, which ties the refusal to the intended defect and not to some other one.
struct Hostile
{
    const char* name;
    WavBytes file;
    const char* message;
};

// Works on its own copy, so the valid file can be cut again elsewhere. The length must not exceed
// the file's, as resize would then pad it with zeros.
WavBytes cut (WavBytes file, size_t length)
{
    file.bytes.resize (length);
    return file;
}

// Copies the bit pattern, because a cast to an integer would convert the value. It is used for
// 1e300, which is finite as a double but far beyond the largest float, about 3.4e38.
std::uint64_t doubleBits (double d)
{
    std::uint64_t bits;
    std::memcpy (&bits, &d, 8);
    return bits;
}

std::vector<Hostile> hostileFiles()
{
    // Shared parts are const, so the rows copy them before adding to them. A stereo 16-bit frame
    // takes 4 bytes, so these 200 bytes are 50 whole frames.
    const auto stereo = WavBytes().fmt (1, 2, 48000, 16);
    const auto frames = WavBytes().fill (200, 0x11);
    const auto valid = WavBytes::riff (WavBytes (stereo).data (frames));
    // The 96 bytes of data divide evenly into frames of 1, 2, 6, 8 or 16 bytes, so a partial frame
    // is not what gets these files refused.
    const auto withFmt = [] (const WavBytes& fmt) { return WavBytes::riff (WavBytes (fmt).data (WavBytes().fill (96))); };
    // In RF64 a 32-bit size of 0xffffffff refers the reader to the 64-bit sizes in ds64, whose 28
    // bytes are three 8-byte fields and one 4-byte field. The data really holds 8 bytes. The row
    // with a huge data size gives the true RIFF size, 4 + 36 + 24 + 8 + 8 = 80, so that only the
    // data size is wrong.
    const auto rf64 = [] (std::uint64_t riffSize, std::uint64_t dataSize) {
        return WavBytes()
            .id ("RF64").u32 (0xffffffffu).id ("WAVE")
            .id ("ds64").u32 (28).u64 (riffSize).u64 (dataSize).u64 (0).u32 (0)
            .fmt (1, 1, 48000, 16)
            .data (WavBytes().fill (8), 0xffffffffu);
    };

    // Rows that look alike differ in what is wrong. A fmt chunk claiming 1000 bytes with 16
    // present is truncated, while one with 16 + 984 = 1000 present is complete but oversized. Six
    // bytes of stereo 16-bit data are one and a half frames. A block alignment of 3 should be 2 *
    // 2 = 4, and its byte rate, 48000 * 3 = 144000, agrees with the wrong value. Sample numbers in
    // the messages count from 0, so the NaN in second place is sample 1.
    return {
        // Claims beyond the end of the file, and files cut short.
        { "a 244-byte file whose data claims 4 GB", WavBytes::riff (WavBytes (stereo).data (frames, 0xffffff00u)), "truncated" },
        { "cut inside its data", cut (valid, valid.bytes.size() - 50), "truncated" },
        { "cut inside its header", cut (valid, 30), "truncated" },
        { "a RIFF size beyond the end", WavBytes::riff (WavBytes (stereo).data (frames), 1000), "truncated" },
        { "a chunk header cut short", WavBytes::riff (WavBytes (stereo).data (frames).fill (4)), "chunk header is cut short" },
        { "a fmt chunk claiming beyond the end", WavBytes::riff (WavBytes().id ("fmt ").u32 (1000).fill (16)), "truncated" },
        { "a data chunk ending inside a frame", WavBytes::riff (WavBytes (stereo).data (WavBytes().fill (6))), "inside a sample frame" },
        { "RF64 with a huge RIFF size", rf64 (std::uint64_t (1) << 62, 8), "truncated" },
        { "RF64 with a huge data size", rf64 (4 + 36 + 24 + 8 + 8, 0x7fffffffffffffffu), "truncated" },
        { "RF64 without ds64", WavBytes().id ("RF64").u32 (0xffffffffu).id ("WAVE").fmt (1, 1, 48000, 16), "no ds64" },
        // Chunk structure.
        { "no data chunk", WavBytes::riff (stereo), "no data chunk" },
        { "no fmt chunk", WavBytes::riff (WavBytes().id ("JUNK").u32 (0)), "no \"fmt \" chunk" },
        { "data before fmt", WavBytes::riff (WavBytes().data (frames).append (stereo)), "before its \"fmt \" chunk" },
        { "two fmt chunks", WavBytes::riff (WavBytes (stereo).append (stereo).data (frames)), "two \"fmt \" chunks" },
        { "an oversized fmt chunk",
          WavBytes::riff (WavBytes().id ("fmt ").u32 (1000).u16 (1).u16 (2).u32 (48000).u32 (192000).u16 (4).u16 (16)
                              .fill (984).data (frames)),
          "oversized" },
        { "a fmt chunk too short", WavBytes::riff (WavBytes().id ("fmt ").u32 (14).u16 (1).u16 (1).u32 (48000).u32 (96000).u16 (2)),
          "too short" },
        { "a block alignment that does not fit",
          WavBytes::riff (WavBytes().id ("fmt ").u32 (16).u16 (1).u16 (2).u32 (48000).u32 (144000).u16 (3).u16 (16).data (frames)),
          "block alignment 3" },
        // Sample formats.
        { "7-bit integer", withFmt (WavBytes().fmt (1, 1, 48000, 7)), "unsupported sample format 7-bit integer" },
        { "12-bit integer", withFmt (WavBytes().fmt (1, 1, 48000, 12)), "unsupported sample format 12-bit integer" },
        { "64-bit integer", withFmt (WavBytes().fmt (1, 1, 48000, 64)), "unsupported sample format 64-bit integer" },
        { "16-bit float", withFmt (WavBytes().fmt (3, 1, 48000, 16)), "unsupported sample format 16-bit float" },
        { "ADPCM", withFmt (WavBytes().fmt (2, 1, 48000, 4)), "format tag 2" },
        { "extensible ADPCM", withFmt (WavBytes().extensibleFmt (2, 1, 48000, 16, 16)), "format tag 2" },
        { "extensible with more valid bits than stored", withFmt (WavBytes().extensibleFmt (1, 1, 48000, 16, 24)),
          "unsupported extensible" },
        { "0 channels", withFmt (WavBytes().fmt (1, 0, 48000, 16)), "unsupported channel count 0" },
        { "3 channels", withFmt (WavBytes().fmt (1, 3, 48000, 16)), "unsupported channel count 3" },
        { "8 channels", withFmt (WavBytes().fmt (1, 8, 48000, 16)), "unsupported channel count 8" },
        { "rate 0", withFmt (WavBytes().fmt (1, 1, 0, 16)), "unsupported sample rate 0 Hz" },
        { "rate 2^32 - 1", withFmt (WavBytes().fmt (1, 1, 0xffffffffu, 16)), "unsupported sample rate 4294967295 Hz" },
        { "rate just below the range", withFmt (WavBytes().fmt (1, 1, 7999, 16)), "unsupported sample rate 7999 Hz" },
        { "rate just above the range", withFmt (WavBytes().fmt (1, 1, 768001, 16)), "unsupported sample rate 768001 Hz" },
        { "a float sample that is not a number",
          WavBytes::riff (WavBytes().fmt (3, 1, 48000, 32).data (WavBytes().u32 (0).u32 (0x7fc00000u))), "sample 1 is not a finite" },
        { "a 64-bit sample beyond the float range",
          WavBytes::riff (WavBytes().fmt (3, 1, 48000, 64).data (WavBytes().u64 (doubleBits (1e300)))), "sample 0 is not a finite" },
        // Not WAV at all.
        { "an empty file", WavBytes(), "not a WAV file" },
        { "text", WavBytes().id ("not ").id ("a wa").id ("ve f").id ("ile."), "not a WAV file" },
        { "a RIFF file of another kind", WavBytes().id ("RIFF").u32 (4).id ("AVI "), "not a WAV file" },
    };
}

TEST_F (HostileInputTest, EveryMalformedWavFailsWithItsReasonAndWritesNothing)
{
    const auto out = file ("out.wav").getFullPathName();
    for (const auto& c : hostileFiles())
    {
        // Each case overwrites the same input, and this has to happen before expectRefused lists
        // the files.
        const auto input = c.file.writeTo (file ("in.wav"));
        expectRefused ({ "render", input.getFullPathName(), out }, c.message, c.name);
        // Compared as text: comparing two empty blocks hands memcmp a null pointer.
        juce::MemoryBlock after;
        // Read back after the run, to show that the host left the content of its input alone as
        // well.
        input.loadFileAsData (after);
        EXPECT_EQ (after.toBase64Encoding(), juce::MemoryBlock (c.file.bytes.data(), c.file.bytes.size()).toBase64Encoding()) << c.name;
    }
}

TEST_F (HostileInputTest, UnusualButValidFilesRenderWholeAtTheirRate)
{
    // The sizes are bytes per sample * channels * frames: 3 * 2 * 5000 for the 24-bit file, and 8
    // * 3000 for the mono 64-bit one. The frame counts expected below come from these.
    const auto pcm24 = WavBytes::riff (WavBytes().extensibleFmt (1, 2, 96000, 24, 24).data (WavBytes().fill (3 * 2 * 5000, 0x10)));
    const auto float64 = WavBytes::riff (WavBytes().fmt (3, 1, 44100, 64).data (WavBytes().fill (8 * 3000)));
    // The loop goes over pointers, so that comparing f with &pcm24 tells which file's expected
    // values apply.
    for (const auto* f : { &pcm24, &float64 })
    {
        const auto input = f->writeTo (file ("in.wav"));
        const auto result = run ({ "render", input.getFullPathName(), file ("out.wav").getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto output = readWav (file ("out.wav"));
        EXPECT_EQ (output.getNumSamples(), f == &pcm24 ? 5000 : 3000);
        EXPECT_EQ (output.getNumChannels(), f == &pcm24 ? 2 : 1);
        EXPECT_TRUE (result.output.contains (f == &pcm24 ? "96000 Hz" : "44100 Hz")) << result.output;
    }
}

TEST_F (HostileInputTest, FifosDevicesAndFoldersAsInputsEndAtOnceWithAnError)
{
    const auto pipe = file ("pipe");
    // Opening a FIFO for reading blocks until a writer comes, and none does here, so a host that
    // opened it before checking its type would run into the timeout. Mode 0600 lets the owner read
    // it, so permissions are not the reason for the refusal.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto out = file ("out.wav").getFullPathName();
    // /dev/zero never ends and /dev/null ends at once, so a host that read them would hang on one
    // and see an empty file in the other. The last two rows take the state file through the same
    // check.
    const struct
    {
        juce::StringArray args;
        juce::String message;
    } cases[] = {
        { { "render", pipe.getFullPathName(), out }, "input file " + pipe.getFullPathName() + " is not a regular file" },
        { { "render", "/dev/zero", out }, "input file /dev/zero is not a regular file" },
        { { "render", "/dev/null", out }, "input file /dev/null is not a regular file" },
        { { "render", home.path().getFullPathName(), out }, "is not a regular file" },
        { { "--state-in", pipe.getFullPathName(), "latency" }, "state file " + pipe.getFullPathName() + " is not a regular file" },
        { { "--state-in", "/dev/zero", "latency" }, "state file /dev/zero is not a regular file" },
    };
    for (const auto& c : cases)
        expectRefused (c.args, c.message, c.args.joinIntoString (" "));
}

TEST_F (HostileInputTest, StateFilesWithoutAUsableStateAreRefusedByName)
{
    // Wraps Base64 text as the plug-in state in a minimal plist, so that the cases differ in their
    // data alone.
    const auto plist = [] (const juce::String& data) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>jucePluginState</key><data>" + data
             + "</data></dict></plist>";
    };
    // The framework's block: a magic number and a length of 1000 before 4 bytes of text.
    const juce::uint8 shortBlock[] = { 0x56, 0x43, 0x32, 0x21, 0xe8, 0x03, 0x00, 0x00, '<', 'a', '/', '>' };
    // Three bytes cannot hold even the 8-byte header of a block. The short block has that header
    // and 4 bytes of text, hence the 12 in its message. The last text is 4 * 300000 = 1,200,000
    // characters of well-formed Base64, so its size is what is refused.
    const struct
    {
        const char* name;
        juce::String text;
        const char* message;
    } cases[] = {
        { "empty data", plist (""), "holds an empty state" },
        { "a 3-byte state", plist (juce::Base64::toBase64 ("abc", 3)), "holds no usable plug-in state (3 bytes)" },
        { "a block shorter than it says", plist (juce::Base64::toBase64 (shortBlock, sizeof (shortBlock))),
          "holds no usable plug-in state (12 bytes)" },
        { "over the size cap", plist (juce::String::repeatedString ("AAAA", 300000)), "is larger than" },
    };
    const auto state = file ("state.plist");
    for (const auto& c : cases)
    {
        state.replaceWithText (c.text);
        expectRefused ({ "--state-in", state.getFullPathName(), "latency" }, c.message, c.name);
        // expectRefused looks for one piece of text per run, so a second run checks that the
        // output also names the file.
        expectRefused ({ "--state-in", state.getFullPathName(), "latency" }, state.getFullPathName(), c.name);
    }
}
} // namespace
