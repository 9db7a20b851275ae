/*
 * Decodes a WAV or RF64 file held in memory into float samples. decodeWav settles the outer sizes,
 * walks the chunks once and converts samples only after that, while readFormat limits the
 * encodings that sampleAt will meet. Sizes claimed by the file are compared with the bytes that
 * remain before they are used to move on. Errors come back as text. sampleRate is set only on
 * success, but buffer may already be resized and partly filled when a sample is refused.
 */
#include "WavDecoder.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kirne::host
{
namespace
{
using Bytes = const juce::uint8*;

// Values are put together byte by byte, which works at odd addresses and on a processor of either
// byte order.
juce::uint32 le16 (Bytes p) { return (juce::uint32) p[0] | (juce::uint32) p[1] << 8; }
juce::uint32 le32 (Bytes p) { return le16 (p) | le16 (p + 2) << 16; }
juce::uint64 le64 (Bytes p) { return (juce::uint64) le32 (p) | (juce::uint64) le32 (p + 4) << 32; }
bool isId (Bytes p, const char* id) { return std::memcmp (p, id, 4) == 0; }

// A chunk's four-character name for a message, when it is printable.
juce::String chunkName (Bytes id)
{
    for (int i = 0; i < 4; ++i)
        if (id[i] < 0x20 || id[i] > 0x7e)
            return "a chunk";
    return "the \"" + juce::String (reinterpret_cast<const char*> (id), 4) + "\" chunk";
}

juce::String truncated (const juce::String& what, juce::uint64 claimed, juce::uint64 remaining)
{
    return "truncated: " + what + " claims " + juce::String (claimed) + " bytes where " + juce::String (remaining)
         + " remain";
}

struct Format
{
    juce::uint32 channels = 0, sampleRate = 0, blockAlign = 0, bits = 0;
    bool isFloat = false;
};

// The tail shared by the PCM and float sub-format GUIDs of an extensible header.
const juce::uint8 subFormatTail[14] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };

juce::String readFormat (Bytes p, juce::uint64 size, Format& format)
{
    // The fixed fields end at byte 16, so this test must come before they are read.
    if (size < 16)
        return "its \"fmt \" chunk is too short (" + juce::String (size) + " bytes)";
    // The largest header for plain samples is the 40-byte extensible one.
    if (size > 40)
        return "its \"fmt \" chunk is oversized (" + juce::String (size) + " bytes)";

    auto tag = le16 (p);
    format.channels = le16 (p + 2);
    format.sampleRate = le32 (p + 4);
    format.blockAlign = le16 (p + 12);
    format.bits = le16 (p + 14);

    if (tag == 0xfffe)
    {
        // The extension's own length must be at least 22, which with the 16 fixed bytes and its
        // 2-byte length field makes 40.
        if (size < 40 || le16 (p + 16) < 22)
            return "its extensible \"fmt \" chunk is too short";
        const auto validBits = le16 (p + 18);
        // Fewer valid bits than the container has are accepted, and sampleAt still scales by the
        // container: 20 valid bits in 24 are read as 24-bit samples.
        if (validBits == 0 || validBits > format.bits || std::memcmp (p + 26, subFormatTail, sizeof (subFormatTail)) != 0)
            return "it holds an unsupported extensible sample format";
        // The real encoding is in the first two bytes of the sub-format GUID, and from here on it
        // is handled like a plain format tag.
        tag = le16 (p + 24);
    }
    if (tag != 1 && tag != 3)
        return "it holds an unsupported sample encoding (format tag " + juce::String (tag) + ")";

    format.isFloat = tag == 3;
    const auto bits = format.bits;
    const bool supported = format.isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (! supported)
        return "unsupported sample format " + juce::String (bits) + "-bit " + (format.isFloat ? "float" : "integer")
             + " (the host reads 8, 16, 24 or 32-bit integer and 32 or 64-bit float)";
    if (format.channels < 1 || format.channels > 2)
        return "unsupported channel count " + juce::String (format.channels) + " (the plug-in takes mono or stereo)";
    // Stereo at 24 bits must give 6. Channels and bits were checked above, so a header that passes
    // has a block alignment above zero, and decodeWav can divide by it.
    if (format.blockAlign != format.channels * bits / 8)
        return "its block alignment " + juce::String (format.blockAlign) + " does not fit " + juce::String (format.channels)
             + " channels of " + juce::String (bits) + " bits";
    if (format.sampleRate < minWavSampleRate || format.sampleRate > maxWavSampleRate)
        return "unsupported sample rate " + juce::String (format.sampleRate) + " Hz (" + juce::String (minWavSampleRate)
             + " to " + juce::String (maxWavSampleRate) + ")";
    return {};
}

float sampleAt (Bytes s, const Format& format)
{
    switch (format.bits)
    {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1.0 and 255 becomes 127/128.
        case 8: return (float) ((int) s[0] - 128) / 128.0f;
        case 16: return (float) (juce::int16) le16 (s) / 32768.0f;
        // The three bytes are placed at the top of a 32-bit word and shifted back down, which
        // carries the sign along: 00 00 80 becomes -8388608 and so -1.0.
        case 24: return (float) ((juce::int32) (le16 (s) << 8 | (juce::uint32) s[2] << 24) >> 8) / 8388608.0f;
        case 32:
        {
            const auto word = le32 (s);
            // Dividing as double keeps all 32 bits until the one rounding to float.
            if (! format.isFloat)
                return (float) ((double) (juce::int32) word / 2147483648.0);
            float value;
            std::memcpy (&value, &word, sizeof (value));
            return value;
        }
        // Only 64-bit float gets here, as readFormat lets no other size through.
        default:
        {
            const auto word = le64 (s);
            double value;
            std::memcpy (&value, &word, sizeof (value));
            return (float) value;
        }
    }
}
} // namespace

juce::String decodeWav (const void* data, size_t size, juce::AudioBuffer<float>& buffer, double& sampleRate)
{
    const auto* bytes = static_cast<Bytes> (data);
    if (size < 12 || ! (isId (bytes, "RIFF") || isId (bytes, "RF64")) || ! isId (bytes + 8, "WAVE"))
        return "not a WAV file";

    const bool rf64 = isId (bytes, "RF64");
    juce::uint64 riffSize = le32 (bytes + 4);
    juce::uint64 dataSize64 = 0;
    size_t pos = 12;

    // RF64 keeps the real RIFF and data sizes in a ds64 chunk that comes first.
    if (rf64)
    {
        if (size < 20 || ! isId (bytes + 12, "ds64"))
            return "its RF64 header has no ds64 chunk";
        const auto ds64Size = le32 (bytes + 16);
        if (ds64Size < 24)
            return "its ds64 chunk is too short (" + juce::String (ds64Size) + " bytes)";
        if (ds64Size > size - 20)
            return truncated ("the ds64 chunk", ds64Size, size - 20);
        riffSize = le64 (bytes + 20);
        dataSize64 = le64 (bytes + 28);
        // Chunks start at even offsets, so an odd size is followed by one pad byte: a size of 25
        // continues at 20 + 25 + 1 = 46.
        pos = 20 + ds64Size + (ds64Size & 1);
    }

    if (riffSize < 4)
        return "its RIFF chunk is too short (" + juce::String (riffSize) + " bytes)";
    // The RIFF size leaves out the first 8 bytes of the file. It may be smaller than the file, and
    // what follows its end is then ignored.
    if (riffSize > size - 8)
        return truncated ("the RIFF chunk", riffSize, size - 8);
    const size_t end = (size_t) riffSize + 8;

    Format format;
    bool haveFormat = false;
    size_t dataPos = 0;
    juce::uint64 dataSize = 0;
    bool haveData = false;

    while (pos < end)
    {
        if (end - pos < 8)
            return "truncated: a chunk header is cut short";
        const auto* id = bytes + pos;
        juce::uint64 chunkSize = le32 (id + 4);
        pos += 8;
        // In RF64 this size is a marker for the real one in ds64. It must be replaced before the
        // bounds check, which would otherwise compare the marker.
        if (rf64 && isId (id, "data") && chunkSize == 0xffffffffu)
            chunkSize = dataSize64;
        if (chunkSize > end - pos)
            return truncated (chunkName (id), chunkSize, end - pos);

        if (isId (id, "fmt "))
        {
            if (haveFormat)
                return "it has two \"fmt \" chunks";
            if (auto error = readFormat (bytes + pos, chunkSize, format); error.isNotEmpty())
                return error;
            haveFormat = true;
        }
        else if (isId (id, "data"))
        {
            // The walk only notes where the data is; samples are converted later, once the rest of
            // the chunks have been checked.
            if (! haveFormat)
                return "its data chunk comes before its \"fmt \" chunk";
            if (haveData)
                return "it has two data chunks";
            dataPos = pos;
            dataSize = chunkSize;
            haveData = true;
        }
        // A missing pad byte after the last chunk is tolerated: the loop ends either way.
        pos += (size_t) chunkSize + (size_t) (chunkSize & 1);
    }

    if (! haveFormat)
        return "it has no \"fmt \" chunk";
    if (! haveData)
        return "it has no data chunk";
    // With a block alignment of 4, 10 bytes of data would leave half a frame and are refused.
    if (dataSize % format.blockAlign != 0)
        return "truncated: its data ends inside a sample frame";

    // The renderer adds its latency and a block to the length, in int.
    if (dataSize / format.blockAlign > (juce::uint64) std::numeric_limits<int>::max() / 2)
        return "it is too long";
    const auto frames = (int) (dataSize / format.blockAlign);
    const auto channels = (int) format.channels;
    const auto sampleBytes = format.bits / 8;
    buffer.setSize (channels, frames);
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto value = sampleAt (bytes + dataPos + (size_t) i * format.blockAlign + (size_t) ch * sampleBytes, format);
            // The test follows the conversion to float, so it also catches a 64-bit value that is
            // finite but too large for a float.
            if (! std::isfinite (value))
                return "sample " + juce::String (i) + " is not a finite number";
            buffer.setSample (ch, i, value);
        }

    sampleRate = format.sampleRate;
    return {};
}
} // namespace kirne::host
