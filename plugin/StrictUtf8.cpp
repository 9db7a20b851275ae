/*
 * Checks bytes against the strict UTF-8 rules before JUCE turns them into a string. The check
 * walks one sequence at a time: the lead byte sets the length and the range of the second byte,
 * and the rest must be plain continuation bytes.
 */
#include "StrictUtf8.h"

#include <climits>
#include <cstring>

namespace dravik
{
namespace
{
bool isContinuation (unsigned char b)
{
    // Continuation bytes have 10 as their top two bits, which is 0x80 to 0xBF.
    return (b & 0xC0) == 0x80;
}
} // namespace

bool isStrictUtf8 (const char* bytes, std::size_t size) noexcept
{
    const auto* b = reinterpret_cast<const unsigned char*> (bytes);
    std::size_t i = 0;
    while (i < size)
    {
        const unsigned char lead = b[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The second byte's range rules out overlong forms (after E0 and F0),
        // surrogates (after ED) and code points past U+10FFFF (after F4).
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 are left out because they could only encode ASCII in overlong form; they end
        // in the final else, as does a stray continuation byte.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
            return false;

        // The length test comes first, so a cut-off sequence is refused before any byte past the
        // end is read. ED A0 80, which would be U+D800, fails here because A0 is above the 9F
        // limit.
        if (size - i < length || b[i + 1] < low || b[i + 1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (! isContinuation (b[i + k]))
                return false;
        i += length;
    }
    return true;
}

std::optional<juce::String> readUtf8 (const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    const auto size = std::strlen (text);
    // fromUTF8 takes its length as an int, so a longer text is refused rather than cast to a wrong
    // size.
    if (size > (std::size_t) INT_MAX || ! isStrictUtf8 (text, size))
        return std::nullopt;
    return juce::String::fromUTF8 (text, (int) size);
}
} // namespace dravik
