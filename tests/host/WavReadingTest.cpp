/*
 * Builds small WAV files in memory, writes each to a temporary file, reads it with readWav and
 * compares the result with samples worked out by hand. The table of cases holds both the bytes and
 * the expected values, so a new format needs only a new entry. Samples are compared without a
 * tolerance.
 */
#include "AudioFile.h"
#include "WavBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using kirne::test::WavBytes;

// The bits as an integer, so that u32 can write them low byte first whatever the byte order of the
// machine. memcpy is used because reading a float through an integer pointer is undefined
// behaviour.
std::uint32_t floatBits (float f)
{
    std::uint32_t bits;
    std::memcpy (&bits, &f, 4);
    return bits;
}

std::uint64_t doubleBits (double d)
{
    std::uint64_t bits;
    std::memcpy (&bits, &d, 8);
    return bits;
}

struct Accepted
{
    const char* name;
    WavBytes file;
    int channels;
    double sampleRate;
    std::vector<float> interleaved; // the samples as the plug-in should get them
};

// Every sample format the host takes, with values at the ends of each range, so a
// wrong scale, sign or byte order shows.
std::vector<Accepted> acceptedFiles()
{
    // The tag is passed on to the header, so this builds the float files (tag 3) as well as the
    // integer ones.
    const auto pcm = [] (std::uint32_t tag, std::uint32_t channels, std::uint32_t bits, const WavBytes& samples) {
        return WavBytes::riff (WavBytes().fmt (tag, channels, 44100, bits).data (samples));
    };
    std::vector<Accepted> cases;
    // u16 writes the low byte first, so the bytes are 00 80 01 ff. Silence is 128: byte 1 gives (1
    // - 128) / 128 = -127/128.
    cases.push_back ({ "8-bit is unsigned", pcm (1, 1, 8, WavBytes().u16 (0x8000).u16 (0xff01)), 1, 44100.0,
                       { -1.0f, 0.0f, -127.0f / 128.0f, 127.0f / 128.0f } });
    cases.push_back ({ "16-bit", pcm (1, 1, 16, WavBytes().u16 (0x8000).u16 (0x7fff).u16 (0xffff)), 1, 44100.0,
                       { -1.0f, 32767.0f / 32768.0f, -1.0f / 32768.0f } });
    // The 16-bit pieces run across sample borders. The bytes are 00 00 80, ff ff 7f, ff ff ff and
    // 01 00 00, which are the lowest value, the highest, -1 and 1.
    cases.push_back ({ "24-bit", pcm (1, 1, 24, WavBytes().u16 (0).u16 (0xff80).u16 (0x7fff).u16 (0xffff).u16 (0x01ff).u16 (0)),
                       1, 44100.0, { -1.0f, 8388607.0f / 8388608.0f, -1.0f / 8388608.0f, 1.0f / 8388608.0f } });
    // 0x40000000 is 2^30, and divided by 2^31 gives 0.5. The highest value is left out, as a float
    // would round it to 1.0.
    cases.push_back ({ "32-bit integer", pcm (1, 1, 32, WavBytes().u32 (0x80000000u).u32 (0x40000000u).u32 (0xffffffffu)),
                       1, 44100.0, { -1.0f, 0.5f, (float) (-1.0 / 2147483648.0) } });
    // -1.5 must come through as it is, since float samples are not clipped to the range of -1 to
    // 1.
    cases.push_back ({ "32-bit float", pcm (3, 1, 32, WavBytes().u32 (floatBits (0.25f)).u32 (floatBits (-1.5f))), 1,
                       44100.0, { 0.25f, -1.5f } });
    cases.push_back ({ "64-bit float", pcm (3, 1, 64, WavBytes().u64 (doubleBits (0.125)).u64 (doubleBits (-0.1))), 1,
                       44100.0, { 0.125f, -0.1f } });
    cases.push_back ({ "stereo frames are left then right",
                       pcm (1, 2, 16, WavBytes().u16 (0x4000).u16 (0xc000).u16 (0x2000).u16 (0xe000)), 2, 44100.0,
                       { 0.5f, -0.5f, 0.25f, -0.25f } });
    // The valid bits sit at the top of the 32-bit container, so the scale is still 2^31. Dividing
    // by 2^23 would turn 0.5 into 128.
    cases.push_back ({ "extensible 24 valid bits in 32",
                       WavBytes::riff (WavBytes().extensibleFmt (1, 2, 96000, 32, 24).data (
                           WavBytes().u32 (0x40000000u).u32 (0xc0000000u))),
                       2, 96000.0, { 0.5f, -0.5f } });
    cases.push_back ({ "extensible float",
                       WavBytes::riff (WavBytes().extensibleFmt (3, 1, 48000, 32, 32).data (WavBytes().u32 (floatBits (0.75f)))),
                       1, 48000.0, { 0.75f } });
    // JUNK claims 3 bytes and is followed by 4, LIST claims 1 and is followed by 2. A reader that
    // forgot the pad byte would look for the next chunk one byte too early.
    cases.push_back ({ "other chunks, odd ones padded, are skipped",
                       WavBytes::riff (WavBytes()
                                           .id ("JUNK").u32 (3).u16 (0).u16 (0)
                                           .fmt (1, 1, 8000, 16)
                                           .id ("LIST").u32 (1).u16 (0)
                                           .data (WavBytes().u16 (0x4000))
                                           .id ("cue ").u32 (0)),
                       1, 8000.0, { 0.5f } });
    cases.push_back ({ "an odd data chunk at the end may lack its pad byte",
                       WavBytes::riff (WavBytes().fmt (1, 1, 768000, 8).data (WavBytes().u16 (0xc040).u16 (0x00c0).fill (1, 0xff))),
                       1, 768000.0, { -0.5f, 0.5f, 0.5f, -1.0f, 127.0f / 128.0f } });
    // The 32-bit sizes are all ones, and ds64 holds the real ones. The first counts WAVE (4), the
    // ds64 chunk (8 + 28), the fmt chunk (8 + 16), the data header (8) and the samples (4). Then
    // come 4 data bytes, 2 samples and an empty table.
    cases.push_back ({ "RF64 takes its sizes from ds64",
                       WavBytes()
                           .id ("RF64").u32 (0xffffffffu).id ("WAVE")
                           .id ("ds64").u32 (28).u64 (4 + 36 + 24 + 8 + 4).u64 (4).u64 (2).u32 (0)
                           .fmt (1, 1, 48000, 16)
                           .data (WavBytes().u16 (0x2000).u16 (0x6000), 0xffffffffu),
                       1, 48000.0, { 0.25f, 0.75f } });
    cases.push_back ({ "an empty data chunk is an empty file", pcm (1, 2, 16, WavBytes()), 2, 44100.0, {} });
    return cases;
}

TEST (WavReading, EverySupportedFormatDecodesToTheExactSamples)
{
    for (const auto& c : acceptedFiles())
    {
        juce::TemporaryFile temporary (".wav");
        c.file.writeTo (temporary.getFile());

        juce::AudioBuffer<float> buffer;
        double rate = 0.0;
        ASSERT_EQ (kirne::host::readWav (temporary.getFile(), buffer, rate), "") << c.name;
        EXPECT_EQ (rate, c.sampleRate) << c.name;
        ASSERT_EQ (buffer.getNumChannels(), c.channels) << c.name;
        // The sizes are asserted first because the loop below indexes the buffer by them. Sample k
        // belongs to channel k % channels and frame k / channels, so in stereo sample 3 is the
        // right channel of frame 1.
        ASSERT_EQ ((size_t) buffer.getNumSamples() * (size_t) c.channels, c.interleaved.size()) << c.name;
        for (size_t k = 0; k < c.interleaved.size(); ++k)
            EXPECT_EQ (buffer.getSample ((int) k % c.channels, (int) k / c.channels), c.interleaved[k]) << c.name << " " << k;
    }
}
} // namespace
