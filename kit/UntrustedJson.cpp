/*
 * Turns a block of bytes into a juce::var, or into a void var at the first thing it refuses. The
 * bytes are checked as UTF-8 as a whole, then a Reader walks them with one cursor that its methods
 * share. value() picks a method by the first byte, and containers call value() again for their
 * contents. A refusal is a false that runs straight up to document(), so no failed step has to put
 * the cursor back. A separate walk counts the members of a finished value.
 */
#include "UntrustedJson.h"

#include "StrictNumber.h"
#include "StrictUtf8.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace dravik::ui
{
namespace
{
using Byte = unsigned char;

bool isDigit (Byte c)
{
    return c >= '0' && c <= '9';
}

// The lead byte carries the top bits and each later byte six more: 0x20AC becomes E2 82 AC.
// Surrogate halves must be ruled out by the caller, as nothing here checks for them.
void appendUtf8 (std::string& out, std::uint32_t c)
{
    if (c < 0x80)
    {
        out += (char) c;
        return;
    }
    if (c < 0x800)
    {
        out += (char) (0xC0 | (c >> 6));
    }
    else
    {
        if (c < 0x10000)
        {
            out += (char) (0xE0 | (c >> 12));
        }
        else
        {
            out += (char) (0xF0 | (c >> 18));
            out += (char) (0x80 | ((c >> 12) & 0x3F));
        }
        out += (char) (0x80 | ((c >> 6) & 0x3F));
    }
    out += (char) (0x80 | (c & 0x3F));
}

// A whole number as the framework's reader stores it: an int while its magnitude
// fits 31 bits, else an int64; empty when not even that holds it.
std::optional<juce::var> wholeNumber (const Byte* digits, const Byte* end, bool negative)
{
    std::uint64_t magnitude = 0;
    constexpr auto largest = (std::uint64_t) std::numeric_limits<juce::int64>::max();
    for (; digits != end; ++digits)
    {
        const auto digit = (std::uint64_t) (*digits - '0');
        // Tested before multiplying, so the sum cannot overflow: after 922337203685477580 a 7
        // still fits and an 8 does not. The limit is the same for negative numbers, so the lowest
        // int64 is not held here either.
        if (magnitude > (largest - digit) / 10)
            return {};
        magnitude = magnitude * 10 + digit;
    }
    const auto value = negative ? -(juce::int64) magnitude : (juce::int64) magnitude;
    // The test is on the magnitude, so 2147483647 is an int while -2147483648 becomes an int64.
    if ((magnitude >> 31) == 0)
        return juce::var ((int) value);
    return juce::var (value);
}

// Recursive descent, but never deeper than maxJsonDepth containers.
class Reader
{
public:
    Reader (const Byte* begin, const Byte* finish) : p (begin), end (finish) {}

    juce::var document()
    {
        if (end - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
            p += 3;
        juce::var result;
        if (! value (result, 0))
            return {};
        skipSpace();
        // Anything but white space after the value refuses the whole text. The document "null"
        // also gives a void var, so a caller cannot tell it from a refusal.
        return p == end ? result : juce::var();
    }

private:
    bool value (juce::var& out, int depth)
    {
        skipSpace();
        if (p == end)
            return false;
        switch (*p)
        {
            // depth counts the containers already open, from 0 at the top: the 32nd nested one is
            // still read, the 33rd refused before any recursion into it.
            case '{':
                return depth < maxJsonDepth && object (out, depth + 1);
            case '[':
                return depth < maxJsonDepth && array (out, depth + 1);
            case '"':
            {
                juce::String text;
                if (! string (text))
                    return false;
                out = text;
                return true;
            }
            case 't':
                return word ("true", true, out);
            case 'f':
                return word ("false", false, out);
            case 'n':
                return word ("null", juce::var(), out);
            default:
                return number (out);
        }
    }

    bool object (juce::var& out, int depth)
    {
        ++p;
        auto* object = new juce::DynamicObject();
        // The var takes the new object over at once, so every early return below frees it through
        // its reference count.
        out = juce::var (object);
        skipSpace();
        if (take ('}'))
            return true;
        for (;;)
        {
            skipSpace();
            juce::String name;
            // Members are counted as their names are read, over the whole document: the 1024th
            // passes and the 1025th ends the parse before its value is built.
            if (p == end || *p != '"' || ! string (name) || name.isEmpty() || ++members > maxJsonMembers)
                return false;
            skipSpace();
            juce::var item;
            if (! take (':') || ! value (item, depth))
                return false;
            // A repeated name replaces the earlier value, yet each occurrence has counted as a
            // member.
            object->setProperty (name, item);
            skipSpace();
            // After a comma the loop insists on another name, so a trailing comma as in {"a":1,}
            // is refused.
            if (! take (','))
                return take ('}');
        }
    }

    bool array (juce::var& out, int depth)
    {
        ++p;
        out = juce::Array<juce::var>();
        // Points into the array that out holds, so out must not be assigned again while the loop
        // fills it.
        auto* items = out.getArray();
        skipSpace();
        if (take (']'))
            return true;
        for (;;)
        {
            juce::var item;
            if (! value (item, depth))
                return false;
            items->add (std::move (item));
            skipSpace();
            if (! take (','))
                return take (']');
        }
    }

    bool string (juce::String& out)
    {
        ++p;
        std::string bytes;
        for (;;)
        {
            // Raw control bytes are refused, line breaks and tabs included; they have to come as
            // escapes.
            if (p == end || *p < 0x20)
                return false;
            if (*p == '"')
                break;
            if (*p == '\\')
            {
                if (! escape (bytes))
                    return false;
                continue;
            }
            bytes += (char) *p++;
        }
        ++p;
        // The whole text was checked as UTF-8, so the framework copies the bytes as they are.
        const auto* text = bytes.data();
        out = juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + bytes.size()));
        return true;
    }

    bool escape (std::string& bytes)
    {
        // Steps over the backslash; the switch then consumes the letter after it, so hex4() starts
        // on the first digit.
        if (++p == end)
            return false;
        switch (*p++)
        {
            case '"': bytes += '"'; return true;
            case '\\': bytes += '\\'; return true;
            case '/': bytes += '/'; return true;
            case 'a': bytes += '\a'; return true; // the framework's writer escapes a bell so
            case 'b': bytes += '\b'; return true;
            case 'f': bytes += '\f'; return true;
            case 'n': bytes += '\n'; return true;
            case 'r': bytes += '\r'; return true;
            case 't': bytes += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        std::uint32_t code = 0;
        if (! hex4 (code))
            return false;
        // A high half must be followed at once by an escaped low half, and the two make one
        // character: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (code >= 0xD800 && code <= 0xDBFF)
        {
            std::uint32_t low = 0;
            if (end - p < 2 || p[0] != '\\' || p[1] != 'u')
                return false;
            p += 2;
            if (! hex4 (low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        else if (code == 0 || (code >= 0xDC00 && code <= 0xDFFF))
        {
            return false; // a NUL would cut the text short; a lone half of a pair is no character
        }
        appendUtf8 (bytes, code);
        return true;
    }

    bool hex4 (std::uint32_t& code)
    {
        // One length check covers all four reads in the loop.
        if (end - p < 4)
            return false;
        for (int i = 0; i < 4; ++i)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) *p++);
            if (digit < 0)
                return false;
            code = (code << 4) | (std::uint32_t) digit;
        }
        return true;
    }

    // Also the default for any byte that starts no other value, which the digit test then refuses.
    // Whole numbers are kept exact where an int64 can hold them; fractions, exponents and longer
    // numbers are read again from their text as a double.
    bool number (juce::var& out)
    {
        const auto* start = p;
        const bool negative = take ('-');
        const auto* digits = p;
        if (p == end || ! isDigit (*p))
            return false;
        // A leading zero stands alone: in "012" the number ends after the 0, and the caller
        // refuses the 1 it finds next.
        if (*p == '0')
            ++p;
        else
            skipDigits();
        const auto* digitsEnd = p;
        bool whole = true;
        if (take ('.'))
        {
            whole = false;
            if (! skipDigits())
                return false;
        }
        if (take ('e') || take ('E'))
        {
            whole = false;
            if (! take ('+'))
                take ('-');
            if (! skipDigits())
                return false;
        }
        if (whole)
        {
            if (auto exact = wholeNumber (digits, digitsEnd, negative))
            {
                out = *exact;
                return true;
            }
        }
        const auto text = juce::String (std::string (reinterpret_cast<const char*> (start), (size_t) (p - start)));
        const auto parsed = dravik::readFiniteNumber (text);
        if (! parsed)
            return false;
        out = *parsed;
        return true;
    }

    bool word (const char* text, const juce::var& meaning, juce::var& out)
    {
        for (; *text != 0; ++text, ++p)
            if (p == end || *p != (Byte) *text)
                return false;
        out = meaning;
        return true;
    }

    // The result tells whether there was at least one digit, which is how "1." and "1e+" get
    // refused.
    bool skipDigits()
    {
        const auto* start = p;
        while (p != end && isDigit (*p))
            ++p;
        return p != start;
    }

    void skipSpace()
    {
        while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }

    bool take (char c)
    {
        if (p == end || *p != (Byte) c)
            return false;
        ++p;
        return true;
    }

    const Byte* p;
    const Byte* end;
    // Runs on through all objects of the document and is never reset, so nesting cannot get round
    // the limit.
    int members = 0;
};
} // namespace

juce::var parseUntrustedJson (const void* data, size_t size)
{
    // string() copies bytes without checking them again, so this has to come first.
    if (! isStrictUtf8 (static_cast<const char*> (data), size))
        return {};
    const auto* bytes = static_cast<const Byte*> (data);
    return Reader (bytes, bytes + size).document();
}

// Each member counts as one plus whatever its value holds: {"a":{"b":1}} gives 2. Array items add
// only the members inside them.
int jsonMembersIn (const juce::var& value)
{
    int members = 0;
    if (const auto* items = value.getArray())
        for (const auto& item : *items)
            members += jsonMembersIn (item);
    if (auto* object = value.getDynamicObject())
        for (const auto& property : object->getProperties())
            members += 1 + jsonMembersIn (property.value);
    return members;
}
} // namespace dravik::ui
