/*
 * Turns command-line text into numbers with std::from_chars, which ignores the locale and reports
 * where it stopped. A parse counts only when it stopped at the very end of the text, and value is
 * written only then.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace kirne::host
{
bool parseWholeNumber (const juce::String& text, juce::int64 lo, juce::int64 hi, juce::int64& value)
{
    const auto utf8 = text.toStdString();
    long long parsed = 0;
    const auto [end, error] = std::from_chars (utf8.data(), utf8.data() + utf8.size(), parsed);
    // An empty text, "12x" and " 12" fail here, and so does a number too large for 64 bits.
    if (error != std::errc() || end != utf8.data() + utf8.size() || parsed < lo || parsed > hi)
        return false;
    value = parsed;
    return true;
}

bool parseFiniteNumber (const juce::String& text, double& value)
{
    const auto utf8 = text.toStdString();
    const char* begin = utf8.data();
    const char* const end = begin + utf8.size();
    // from_chars takes a minus sign only.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;

    double parsed = 0.0;
    const auto [stop, error] = std::from_chars (begin, end, parsed);
    // from_chars also reads "inf" and "nan", hence the separate test for a finite result.
    if (error != std::errc() || stop != end || ! std::isfinite (parsed))
        return false;
    value = parsed;
    return true;
}
} // namespace kirne::host
