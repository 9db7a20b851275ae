/*
 * Walks an sfnt table directory to decide whether the bytes hold the tables a font needs. Bounds
 * are tested before the reads that depend on them: the header first, then the whole directory,
 * then each table's range.
 */
#include "FontCheck.h"

#include <cstdint>

namespace dravik::ui::font
{
namespace
{
std::uint32_t read32 (const unsigned char* p)
{
    // sfnt numbers are big-endian; widening each byte first keeps the top shift out of signed int.
    return (std::uint32_t (p[0]) << 24) | (std::uint32_t (p[1]) << 16) | (std::uint32_t (p[2]) << 8) | std::uint32_t (p[3]);
}

std::uint32_t tag (const char (&t)[5])
{
    return read32 (reinterpret_cast<const unsigned char*> (t));
}
} // namespace

bool isFontData (const void* data, std::size_t size)
{
    constexpr std::size_t headerSize = 12, recordSize = 16;

    if (data == nullptr || size < headerSize)
        return false;

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto version = read32 (bytes);

    if (version != 0x00010000u && version != tag ("true") && version != tag ("OTTO"))
        return false;

    const auto numTables = (std::size_t) ((bytes[4] << 8) | bytes[5]);

    // Ten tables, for example, need 12 + 10 * 16 = 172 bytes.
    if (numTables == 0 || headerSize + numTables * recordSize > size)
        return false;

    bool cmap = false, hhea = false, hmtx = false, maxp = false, glyf = false, loca = false, cff = false;
    bool head = false;

    for (std::size_t i = 0; i < numTables; ++i)
    {
        const auto* record = bytes + headerSize + i * recordSize;
        const auto name = read32 (record);
        const auto offset = (std::uint64_t) read32 (record + 8);
        const auto length = (std::uint64_t) read32 (record + 12);

        // The sum of two 32-bit values cannot wrap in 64 bits.
        if (offset + length > size)
            return false;

        // The length test comes first so that the magic number at byte 12 is read only from inside
        // the table.
        if (name == tag ("head"))
            head = length >= 54 && read32 (bytes + offset + 12) == 0x5F0F3CF5u;

        cmap |= name == tag ("cmap");
        hhea |= name == tag ("hhea");
        hmtx |= name == tag ("hmtx");
        maxp |= name == tag ("maxp");
        glyf |= name == tag ("glyf");
        loca |= name == tag ("loca");
        cff |= name == tag ("CFF ") || name == tag ("CFF2");
    }

    return head && cmap && hhea && hmtx && maxp && ((glyf && loca) || cff);
}
} // namespace dravik::ui::font
