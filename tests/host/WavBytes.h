#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace kirne::test
{
// A WAV file written byte by byte, so that a test states exactly what every
// header field claims, true or not.
struct WavBytes
{
    std::vector<std::uint8_t> bytes;

    WavBytes& id (const char* fourChars)
    {
        bytes.insert (bytes.end(), fourChars, fourChars + 4);
        return *this;
    }

    WavBytes& u16 (std::uint32_t v) { return little (v, 2); }
    WavBytes& u32 (std::uint32_t v) { return little (v, 4); }
    WavBytes& u64 (std::uint64_t v) { return little (v, 8); }

    WavBytes& fill (size_t count, std::uint8_t value = 0)
    {
        bytes.insert (bytes.end(), count, value);
        return *this;
    }

    WavBytes& append (const WavBytes& other)
    {
        bytes.insert (bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }

    // A 16-byte "fmt " chunk; the block alignment and byte rate follow from the rest.
    WavBytes& fmt (std::uint32_t tag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits)
    {
        const auto blockAlign = channels * bits / 8;
        return id ("fmt ").u32 (16).u16 (tag).u16 (channels).u32 (rate).u32 (rate * blockAlign).u16 (blockAlign).u16 (bits);
    }

    // A 40-byte extensible "fmt " chunk whose sub-format is tag (1 PCM, 3 float).
    WavBytes& extensibleFmt (std::uint32_t tag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
                             std::uint32_t validBits)
    {
        const auto blockAlign = channels * bits / 8;
        id ("fmt ").u32 (40).u16 (0xfffe).u16 (channels).u32 (rate).u32 (rate * blockAlign).u16 (blockAlign).u16 (bits);
        u16 (22).u16 (validBits).u32 (channels == 2 ? 3 : 4).u16 (tag);
        for (const std::uint8_t b : { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 })
            bytes.push_back (b);
        return *this;
    }

    // A "data" chunk claiming claimedBytes and holding the bytes of body.
    WavBytes& data (const WavBytes& body, std::uint32_t claimedBytes)
    {
        return id ("data").u32 (claimedBytes).append (body);
    }
    WavBytes& data (const WavBytes& body) { return data (body, (std::uint32_t) body.bytes.size()); }

    // "RIFF", a size covering exactly the chunks given, "WAVE", the chunks.
    static WavBytes riff (const WavBytes& chunks) { return riff (chunks, (std::uint32_t) chunks.bytes.size() + 4); }
    static WavBytes riff (const WavBytes& chunks, std::uint32_t claimedBytes)
    {
        return WavBytes().id ("RIFF").u32 (claimedBytes).id ("WAVE").append (chunks);
    }

    juce::File writeTo (const juce::File& file) const
    {
        // Writing no data would delete the file.
        if (bytes.empty())
        {
            file.deleteFile();
            file.create();
        }
        else
            file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

private:
    WavBytes& little (std::uint64_t v, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes.push_back ((std::uint8_t) (v >> (8 * i)));
        return *this;
    }
};
} // namespace kirne::test
