/*
 * Runs one table of byte strings through both UTF-8 entry points, the check that takes a pointer
 * and a size and the reader that takes a C string, and expects the same verdict from both on each
 * row. Accepted text must also come back from the reader byte for byte. The accepted rows sit at
 * the edges of each encoded length and of the surrogate range; many refused rows lie just past
 * those edges or are cut short.
 */
#include "StrictUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string repeated (const std::string& bytes, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += bytes;
    return text;
}

TEST (StrictUtf8, AcceptsWellFormedTextOnly)
{
    const struct
    {
        std::string bytes;
        bool wellFormed;
        const char* what;
    } cases[] = {
        { "", true, "empty" },
        { "render in.wav", true, "ASCII" },
        { "CAF\xc3\x89", true, "two bytes" },
        { "\xe2\x82\xac", true, "three bytes" },
        { "\xf0\x9f\x8e\x9b", true, "four bytes" },
        { "\xc2\x80", true, "U+0080, the lowest two-byte form" },
        { "\xe0\xa0\x80", true, "U+0800, the lowest three-byte form" },
        { "\xf0\x90\x80\x80", true, "U+10000, the lowest four-byte form" },
        { "\xed\x9f\xbf", true, "U+D7FF, just below the surrogates" },
        { "\xee\x80\x80", true, "U+E000, just above them" },
        { "\xf4\x8f\xbf\xbf", true, "U+10FFFF" },

        { std::string (11, '\x80'), false, "eleven stray continuation bytes" },
        { repeated ("\xc0\x9b", 10), false, "ten overlong escapes" },
        { "\xc1\xbf", false, "overlong two-byte form" },
        { "\xe0\x9f\xbf", false, "overlong three-byte form" },
        { "\xf0\x8f\xbf\xbf", false, "overlong four-byte form" },
        { "\xed\xa0\x80", false, "U+D800" },
        { "\xed\xbf\xbf", false, "U+DFFF" },
        { "\xf4\x90\x80\x80", false, "U+110000" },
        { "\xf5\x80\x80\x80", false, "lead byte F5" },
        { "\xff", false, "byte FF" },
        { "a\x80z", false, "a stray continuation inside" },
        { "\xc3", false, "two-byte form cut short" },
        { "\xe2\x82", false, "three-byte form cut short" },
        { "\xf0\x9f\x8e", false, "four-byte form cut short" },
        { "\xe2\x82z", false, "three-byte form cut by ASCII" },
        { "\xc3\xc3\x89", false, "a lead byte where a continuation belongs" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (dravik::isStrictUtf8 (c.bytes.data(), c.bytes.size()), c.wellFormed) << c.what;
        // readUtf8 gets no size and stops at the first zero byte, so a row must not contain one:
        // the two calls would then judge different bytes.
        const auto text = dravik::readUtf8 (c.bytes.c_str());
        EXPECT_EQ (text.has_value(), c.wellFormed) << c.what;
        if (text)
        {
            EXPECT_EQ (text->toStdString(), c.bytes) << c.what;
        }
    }
    // A null pointer gives no value, whereas the empty string in the table gives an empty one.
    EXPECT_EQ (dravik::readUtf8 (nullptr), std::nullopt);
}
} // namespace
