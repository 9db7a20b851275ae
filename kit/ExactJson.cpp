/*
 * Turns a juce::var tree into indented JSON text. toExactJson opens a memory stream and hands it
 * to write, which picks a form by the value's type and calls itself for array items and object
 * members, passing a deeper indent each time. The text goes out in one pass, so nothing is
 * revisited once written.
 */
#include "ExactJson.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace dravik::ui
{
namespace
{
constexpr int indentStep = 2;

// The framework's own writer gives 15 or 16 digits, which neither reads back to
// every double nor keeps the largest ones finite.
juce::String doubleText (double number)
{
    if (! std::isfinite (number))
        return "null";
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // the buffer cannot run out and the error code need not be read.
    char digits[32];
    const auto end = std::to_chars (std::begin (digits), std::end (digits), number).ptr;
    juce::String text (digits, (size_t) (end - digits));
    // 5.0 comes out as 5 and gains the suffix, while 0.5 and 1e+22 already show that they are
    // doubles.
    if (! text.containsAnyOf (".e"))
        text << ".0"; // without it the number reads back as a whole one
    return text;
}

void startLine (juce::MemoryOutputStream& out, int indent)
{
    out << '\n';
    out.writeRepeatedByte (' ', (size_t) indent);
}

void write (juce::MemoryOutputStream& out, const juce::var& value, int indent)
{
    if (value.isBool())
    {
        out << (static_cast<bool> (value) ? "true" : "false");
    }
    else if (value.isInt() || value.isInt64())
    {
        out << juce::String (static_cast<juce::int64> (value));
    }
    else if (value.isDouble())
    {
        out << doubleText (static_cast<double> (value));
    }
    else if (value.isString())
    {
        out << '"' << juce::JSON::escapeString (value.toString()) << '"';
    }
    else if (const auto* items = value.getArray())
    {
        out << '[';
        for (int i = 0; i < items->size(); ++i)
        {
            if (i > 0)
                out << ',';
            startLine (out, indent + indentStep);
            write (out, items->getReference (i), indent + indentStep);
        }
        // Only a filled array puts its closing bracket on a new line; an empty one stays [].
        if (! items->isEmpty())
            startLine (out, indent);
        out << ']';
    }
    else if (auto* object = value.getDynamicObject())
    {
        const auto& members = object->getProperties();
        out << '{';
        for (int i = 0; i < members.size(); ++i)
        {
            if (i > 0)
                out << ',';
            startLine (out, indent + indentStep);
            out << '"' << juce::JSON::escapeString (members.getName (i).toString()) << "\": ";
            write (out, members.getValueAt (i), indent + indentStep);
        }
        if (! members.isEmpty())
            startLine (out, indent);
        out << '}';
    }
    else
    {
        out << "null";
    }
}
} // namespace

juce::String toExactJson (const juce::var& value)
{
    juce::MemoryOutputStream out;
    write (out, value, 0);
    return out.toString();
}
} // namespace dravik::ui
