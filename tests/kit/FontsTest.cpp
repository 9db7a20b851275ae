/*
 * Checks the embedded fonts from the raw bytes up to the finished font objects. Faces are looked
 * up by family and weight or by a design face number, and must come from a shared cache with the
 * right size and kerning. Damaged copies of a real font file must be refused both by the check and
 * by the loader. The last test goes round the framework and asks FreeType whether the needed
 * characters have glyphs.
 */
#include "FontCheck.h"
#include "FontData.h"
#include "Fonts.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace dravik::ui
{
namespace
{
TEST (Fonts, EveryFaceLoadsWithItsFamilyAndStyle)
{
    struct Case
    {
        // Holding the pointer keeps the typeface alive while its names are checked.
        juce::Typeface::Ptr face;
        const char* family;
        const char* style;
    };

    const Case cases[] {
        { font::typeface (0, 0), "JetBrains Mono", "Regular" },
        { font::typeface (0, 3), "JetBrains Mono", "Bold" },
        { font::typeface (0, 4), "JetBrains Mono", "ExtraBold" },
        { font::figma (0, 10, 0).getTypefacePtr(), "JetBrains Mono", "Medium" },
        { font::figma (2, 10, 0).getTypefacePtr(), "Space Grotesk", "Medium" },
        { font::figma (3, 10, 0).getTypefacePtr(), "Space Grotesk", "Bold" },
    };

    for (const auto& c : cases)
    {
        ASSERT_NE (c.face, nullptr) << c.family << " " << c.style;
        EXPECT_EQ (c.face->getName(), c.family);
        EXPECT_EQ (c.face->getStyle(), c.style);
    }
}

TEST (Fonts, WeightsAndFacesShareTheCachedTypefaces)
{
    const auto regular = font::typeface (0, 0).get();
    const auto bold = font::typeface (0, 3).get();

    // Weights 1 and 2, an unknown weight and family 1 all share the Regular face of family 0. Only
    // the addresses are compared, so an equal face loaded a second time would fail.
    for (auto [family, weight] : { std::pair { 0, 1 }, { 1, 0 }, { 0, 2 }, { 1, -7 } })
        EXPECT_EQ (font::make (family, weight, 12, 0).getTypefacePtr().get(), regular);

    EXPECT_NE (bold, regular);
    EXPECT_EQ (font::make (1, 3, 12, 0).getTypefacePtr().get(), bold);
    EXPECT_EQ (font::figma (1, 12, 0).getTypefacePtr().get(), bold);
    // An unknown design face falls back to Regular, not to face 0, which is Medium.
    EXPECT_EQ (font::figma (7, 10, 0).getTypefacePtr().get(), regular);
    EXPECT_EQ (font::figma (-1, 10, 0).getTypefacePtr().get(), regular);
    // Size and tracking belong to the font, so changing them must not load another typeface.
    EXPECT_EQ (font::figma (2, 10, 0).getTypefacePtr().get(), font::figma (2, 20, 1).getTypefacePtr().get());
}

// make() takes the height and the kerning factor as they are. The conversion from design sizes is
// done only in figma().
TEST (Fonts, MakeSetsHeightAndKerning)
{
    const auto plain = font::make (0, 0, 12, 0);
    EXPECT_FLOAT_EQ (plain.getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (plain.getExtraKerningFactor(), 0.0f);

    const auto tracked = font::make (0, 2, 14.52f, 0.12121212f);
    EXPECT_FLOAT_EQ (tracked.getHeight(), 14.52f);
    EXPECT_FLOAT_EQ (tracked.getExtraKerningFactor(), 0.12121212f);
}

TEST (Fonts, FigmaConvertsDesignSizesAndTracking)
{
    struct Case
    {
        font::Face face;
        float size, tracking, height, kerning;
    };

    // The height is the size times 1.32 for the JetBrains Mono faces and times 1.276 for Space
    // Grotesk, so size 9 gives 11.88 on face 1. Tracking is a length, while the framework wants a
    // share of the height, so 0.72 becomes 0.72 / 13.2, about 0.055.
    const Case cases[] {
        { 2, 10, 0, 12.76f, 0 },
        { 3, 10, 0.5f, 12.76f, 0.5f / 12.76f },
        { 0, 10, 0.72f, 13.2f, 0.72f / 13.2f },
        { 1, 9, 0, 11.88f, 0 },
        { 7, 10, 0, 13.2f, 0 },
        { 0, 10, -1.0f, 13.2f, -1.0f / 13.2f },
    };

    for (const auto& c : cases)
    {
        const auto f = font::figma (c.face, c.size, c.tracking);
        EXPECT_NEAR (f.getHeight(), c.height, 1e-4f) << "face " << c.face;
        EXPECT_NEAR (f.getExtraKerningFactor(), c.kerning, 1e-6f) << "face " << c.face;
    }

    // A zero height gets no tracking at all (no division by zero).
    EXPECT_EQ (font::figma (0, 0, 1).getExtraKerningFactor(), 0.0f);
}

TEST (Fonts, BadFontDataIsRefused)
{
    const auto& good = fontdata::k_jetBrainsMonoRegular;
    const auto* bytes = static_cast<const unsigned char*> (good.data);
    std::vector<unsigned char> copy (bytes, bytes + good.size);
    // The undamaged copy has to pass first. Otherwise the refusals below could have some other
    // cause.
    ASSERT_TRUE (font::isFontData (copy.data(), copy.size()));

    // Works on its own copy, so each case has just one kind of damage and the good bytes stay
    // intact for the last check.
    auto damaged = [&copy] (auto change)
    {
        auto d = copy;
        change (d);
        return d;
    };

    // A font file starts with a 12 byte header that holds the table count at byte 4, followed by
    // 16 byte table records. A count of 0xFFFF would need 12 + 65535 × 16 = 1048572 bytes for the
    // records alone. Within a record, bytes 8 to 15 are the table's offset and length, hence the +
    // 8 and + 16 after the header's 12.
    const std::vector<std::vector<unsigned char>> bad {
        {},
        { 0, 1, 0, 0 },
        std::vector<unsigned char> (4096, 0),
        std::vector<unsigned char> (copy.begin(), copy.begin() + 200), // directory points past the end
        std::vector<unsigned char> (copy.begin(), copy.begin() + (long) copy.size() / 2),
        damaged ([] (auto& d) { d[0] = 'w'; d[1] = 'O'; d[2] = 'F'; d[3] = 'F'; }),
        damaged ([] (auto& d) { d[4] = 0xFF; d[5] = 0xFF; }), // table count beyond the data
        damaged ([] (auto& d) { d[4] = 0; d[5] = 0; }),
        damaged ([] (auto& d) { std::fill (d.begin() + 12 + 8, d.begin() + 12 + 16, 0xFF); }), // first table's offset and length
    };

    for (size_t i = 0; i < bad.size(); ++i)
    {
        // Both calls are made for every case, as load() has to refuse bad data itself and not rely
        // on the caller to check first.
        EXPECT_FALSE (font::isFontData (bad[i].data(), bad[i].size())) << "case " << i;
        EXPECT_EQ (font::load (bad[i].data(), bad[i].size()), nullptr) << "case " << i;
    }

    EXPECT_FALSE (font::isFontData (nullptr, 100));
    EXPECT_EQ (font::load (nullptr, 100), nullptr);
    EXPECT_NE (font::load (copy.data(), copy.size()), nullptr);
}

// Both ends are included, and a first value above the last gives an empty list.
std::vector<juce::juce_wchar> range (juce::juce_wchar first, juce::juce_wchar last)
{
    std::vector<juce::juce_wchar> r;

    for (auto c = first; c <= last; ++c)
        r.push_back (c);

    return r;
}

// Adds up to 215 characters: 95 in ASCII, 96 in Latin-1, 8 dashes and quotes, 10 arrows and 6
// single signs.
std::vector<juce::juce_wchar> sharedCoverage()
{
    std::vector<juce::juce_wchar> all;

    for (const auto& r : { range (0x20, 0x7E), range (0xA0, 0xFF), range (0x2013, 0x2014), range (0x2018, 0x2019),
                           range (0x201C, 0x201D), range (0x2039, 0x203A), range (0x2190, 0x2199),
                           std::vector<juce::juce_wchar> { 0x2022, 0x2026, 0x2122, 0x2212, 0x2248, 0x2260 } })
        all.insert (all.end(), r.begin(), r.end());

    return all;
}

// Reads the embedded files with FreeType directly: the framework would quietly
// draw a fallback glyph for a missing character.
TEST (Fonts, EveryListedCharacterHasARealGlyph)
{
    // These five are required of the JetBrains Mono files only, marked by the flag in the list
    // below.
    const std::vector<juce::juce_wchar> monoExtra { 0x21E7, 0x2304, 0x25B6, 0x25BE, 0x25C6 };
    const std::pair<const fontdata::FontFile*, bool> files[] {
        { &fontdata::k_jetBrainsMonoRegular, true }, { &fontdata::k_jetBrainsMonoMedium, true },
        { &fontdata::k_jetBrainsMonoBold, true }, { &fontdata::k_jetBrainsMonoExtraBold, true },
        { &fontdata::k_spaceGroteskMedium, false }, { &fontdata::k_spaceGroteskBold, false },
    };

    FT_Library library = nullptr;
    ASSERT_EQ (FT_Init_FreeType (&library), 0);

    for (const auto& [file, mono] : files)
    {
        FT_Face face = nullptr;
        // FreeType reads from this memory without copying it, so the data must outlive the face.
        ASSERT_EQ (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (file->data), (FT_Long) file->size, 0, &face), 0);

        auto wanted = sharedCoverage();

        if (mono)
            wanted.insert (wanted.end(), monoExtra.begin(), monoExtra.end());

        for (auto c : wanted)
        {
            // Index 0 is the missing-glyph entry, so it means that the font does not have the
            // character.
            const auto index = FT_Get_Char_Index (face, (FT_ULong) c);
            ASSERT_NE (index, 0u) << face->family_name << " " << face->style_name << " U+" << std::hex << c;

            // The space and the no-break space rightly have no outline. Everything else needs at
            // least one point, since a mapped but empty glyph would draw nothing.
            const auto blank = c == 0x20 || c == 0xA0;

            if (! blank)
            {
                // Loading unscaled gives the outline in font units, so no character size has to be
                // set on the face first.
                ASSERT_EQ (FT_Load_Glyph (face, index, FT_LOAD_NO_SCALE), 0);
                EXPECT_GT (face->glyph->outline.n_points, 0) << face->family_name << " " << face->style_name << " U+" << std::hex << c;
            }
        }

        // A face belongs to its library, so it is released before the library is.
        FT_Done_Face (face);
    }

    FT_Done_FreeType (library);
}
} // namespace
} // namespace dravik::ui
