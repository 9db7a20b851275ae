/*
 * Pins down which texts the strict JSON reader accepts and which it turns into a void value. One
 * test reads a document with every kind of value and sends it through the framework's writer and
 * back. The other runs through malformed, badly encoded and oversized texts, then checks that the
 * depth and member limits themselves are still allowed.
 */
#include "UntrustedJson.h"

#include <gtest/gtest.h>

#include <string>

using dravik::ui::parseUntrustedJson;

namespace
{
// Passes the length along, so a NUL inside the text reaches the reader and does not end it.
juce::var parse (const std::string& text)
{
    return parseUntrustedJson (text.data(), text.size());
}

// Builds matching brackets: a depth of 2 gives [[]].
std::string nested (int depth)
{
    return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']');
}

// Gives every member its own name, so none replaces another: a count of 2 gives {"k0":0,"k1":0}.
std::string members (int count)
{
    std::string text ("{");
    for (int i = 0; i < count; ++i)
        text += (i > 0 ? ",\"k" : "\"k") + std::to_string (i) + "\":0";
    return text + "}";
}
} // namespace

TEST (UntrustedJson, ReadsWhatTheFrameworksReaderReads)
{
    const auto text = std::string ("\xEF\xBB\xBF { \"int\": -12, \"big\": 4000000000, \"real\": 2.5e-3, \"yes\": true,"
                                   " \"no\": false, \"nothing\": null, \"list\": [1, [\"x\"], {}],"
                                   " \"text\": \"a\\\"\\\\\\/\\b\\f\\n\\r\\t\\a\\u00e9\\ud83d\\ude00\xE2\x82\xAC\" }\r\n");
    const auto v = parse (text);
    ASSERT_NE (v.getDynamicObject(), nullptr);
    EXPECT_TRUE (v["int"].isInt());
    EXPECT_EQ ((int) v["int"], -12);
    // 4000000000 is beyond 32 bits, so it has to arrive as a 64-bit integer and not as a double.
    EXPECT_TRUE (v["big"].isInt64());
    EXPECT_EQ ((juce::int64) v["big"], 4000000000);
    EXPECT_TRUE (v["real"].isDouble());
    EXPECT_DOUBLE_EQ ((double) v["real"], 0.0025);
    EXPECT_TRUE (v["yes"].isBool() && (bool) v["yes"]);
    EXPECT_TRUE (v["no"].isBool() && ! (bool) v["no"]);
    // A member that is absent also reads as void, so its presence is checked separately.
    EXPECT_TRUE (v.getDynamicObject()->hasProperty ("nothing"));
    EXPECT_TRUE (v["nothing"].isVoid());
    ASSERT_TRUE (v["list"].isArray());
    EXPECT_EQ (v["list"].size(), 3);
    EXPECT_EQ (v["list"][1][0].toString(), "x");
    EXPECT_EQ (v["text"].toString(), juce::String (juce::CharPointer_UTF8 ("a\"\\/\b\f\n\r\t\a\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC")));

    // What the framework's writer makes of it reads back the same.
    const auto again = juce::JSON::toString (v, false, 15);
    // Compares the two written texts, which covers the whole tree at once.
    EXPECT_EQ (juce::JSON::toString (parse (again.toStdString()), false, 15), again);
}

TEST (UntrustedJson, RefusesAnythingElse)
{
    // The NUL row states its length of 4, because a string built from the bare literal would stop
    // at the NUL and hold a valid [1]. The exponent rows are well-formed but overflow a double.
    // The overlong rows encode a character in more bytes than it needs.
    const std::pair<const char*, std::string> cases[] = {
        { "empty", "" },
        { "trailing text", "{} x" },
        { "two roots", "{}{}" },
        { "unclosed", "{\"a\": 1" },
        { "trailing comma", "{\"a\": 1,}" },
        { "single quotes", "{'a': 1}" },
        { "bare name", "{a: 1}" },
        { "empty name", "{\"\": 1}" },
        { "leading zero", "[01]" },
        { "plus sign", "[+1]" },
        { "space after minus", "[- 1]" },
        { "bare point", "[1.]" },
        { "bare exponent", "[1e]" },
        { "infinite", "[1e9999999999]" },
        { "negative infinite", "[-1e400]" },
        { "not a word", "[tru]" },
        { "raw control character", "[\"a\tb\"]" },
        { "NUL escape", "[\"a\\u0000b\"]" },
        { "lone high surrogate", "[\"\\ud83d\"]" },
        { "lone low surrogate", "[\"\\ude00\"]" },
        { "unknown escape", "[\"\\x41\"]" },
        { "short unicode escape", "[\"\\u12\"]" },
        { "overlong pair", "[\"\xC0\x9B\"]" },
        { "overlong triple", "[\"\xE0\x80\xAF\"]" },
        { "encoded surrogate", "[\"\xED\xA0\x80\"]" },
        { "past U+10FFFF", "[\"\xF4\x90\x80\x80\"]" },
        { "lone continuation byte", "[\"\x80\"]" },
        { "cut sequence", "[\"\xE2\x82\"]" },
        { "NUL outside a string", std::string ("[1]\0", 4) },
        { "UTF-16 mark", "\xFF\xFE[]" },
        { "too deep", nested (dravik::ui::maxJsonDepth + 1) },
        { "too many members", members (dravik::ui::maxJsonMembers + 1) },
    };
    for (const auto& [label, text] : cases)
        EXPECT_TRUE (parse (text).isVoid()) << label;

    // Exactly at each limit the text is still read, so the two refusals above come from one step
    // too many.
    EXPECT_TRUE (parse (nested (dravik::ui::maxJsonDepth)).isArray());
    EXPECT_NE (parse (members (dravik::ui::maxJsonMembers)).getDynamicObject(), nullptr);
}
