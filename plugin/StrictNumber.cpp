/*
 * Converts text to a double in two steps: a hand-written grammar check admits plain decimals only,
 * then a stream does the conversion. Checking first keeps out forms such as "nan", "0x10" or
 * trailing text.
 */
#include "StrictNumber.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace dravik
{
namespace
{
bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool isPlainDecimal (const std::string& s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "+"
    // fail.
    size_t digits = 0;
    for (; i < s.size() && isDigit (s[i]); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && isDigit (s[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        // An exponent mark needs at least one digit after it: "1e5" passes, "1e" and "1e+" don't.
        const size_t start = i;
        for (; i < s.size() && isDigit (s[i]); ++i) {}
        if (i == start)
            return false;
    }
    // Anything left over fails the text, so "1 " and "1.2.3" are refused.
    return i == s.size();
}
} // namespace

std::optional<double> readNumber (const juce::String& text)
{
    const auto s = text.toStdString();
    if (! isPlainDecimal (s))
        return {};

    // The classic locale reads a point as the decimal mark whatever the host set.
    std::istringstream in (s);
    in.imbue (std::locale::classic());
    double value = 0.0;
    in >> value;
    if (! in.fail())
        return value;
    // Out of range: the stream stores the largest double of the number's sign.
    constexpr auto largest = std::numeric_limits<double>::max();
    // "1e999" ends here and becomes infinity, "-1e999" minus infinity; any other stream failure
    // gives an empty result.
    if (value == largest || value == -largest)
        return std::copysign (std::numeric_limits<double>::infinity(), value);
    return {};
}

std::optional<double> readFiniteNumber (const juce::String& text)
{
    const auto value = readNumber (text);
    // Turns the infinity of an overflowing number into an empty result.
    if (value && std::isfinite (*value))
        return value;
    return {};
}
} // namespace dravik
