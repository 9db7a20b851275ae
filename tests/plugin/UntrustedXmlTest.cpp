/*
 * Compares the strict XML parser with the framework's own on text both accept, then feeds it
 * documents it must refuse, and checks the strict number readers. Accepted XML is compared through
 * its serialised form, while refusal shows as a null pointer. The number table separates text that
 * is not a number, which gives no value, from numbers too large for a double, which read as
 * infinity.
 */
#include "StrictNumber.h"
#include "UntrustedXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
std::unique_ptr<juce::XmlElement> parse (const std::string& bytes)
{
    return dravik::parseUntrustedXml (bytes.data(), bytes.size());
}

// Opens all elements before closing any, so the depth of the tree equals the argument.
std::string nested (int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<a>";
    for (int i = 0; i < depth; ++i)
        s += "</a>";
    return s;
}
} // namespace

TEST (UntrustedXml, BuildsTheTreeTheFrameworkReaderBuilds)
{
    const char* const texts[] = {
        R"(<?xml version="1.0" encoding="UTF-8"?>
<VOZI_ZERAVU format="1" name="A &amp; B &lt;C&gt; &quot;D&quot;"><P id="depth" v="0.31"/><P id="mix" v="1.0"/></VOZI_ZERAVU>)",
        "<ZUVA uiW=\"1200\" ab=\"0.5,0.25\"><PARAM id=\"depth\" value=\"0.3100000023841858\"/></ZUVA>\n",
        "<plist version=\"1.0\">\n  <dict>\n    <key>jucePluginState</key>\n    <data>VkMyIQ==</data>\n  </dict>\n</plist>",
        "<a>one<!-- a comment -->two<b/> three &#x41;&#66; </a>",
        "<a><![CDATA[<not a tag>]]>tail</a>",
        "<a b=\"line&#10;break\" c=\"caf\xc3\xa9\"/>",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE (text);
        const auto ours = parse (text);
        const auto theirs = juce::parseXML (juce::String::fromUTF8 (text));
        ASSERT_NE (ours, nullptr);
        ASSERT_NE (theirs, nullptr);
        // Both trees go through the same writer, so a difference in names, attributes, text or
        // order shows up as a difference in the output.
        EXPECT_EQ (ours->toString(), theirs->toString());
    }
}

TEST (UntrustedXml, RefusesWhatOurFormatsNeverHold)
{
    // std::string instead of plain literals, so that a row can hold a zero byte: <a>, the zero and
    // </a> make the 8 bytes passed as its size.
    const std::string cases[] = {
        "<U><?" "?>>",
        "<VOZI_ZERAVU>&#x41",
        "<!DOCTYPE x [<!ENTITY d \"<P/>\">]><VOZI_ZERAVU>&d;</VOZI_ZERAVU>",
        "<!DOCTYPE x [<!ENTITY a \"aa\"><!ENTITY b \"&a;&a;\">]><x>&b;</x>",
        "<!DOCTYPE x><x/>",
        "<!DOCTYPE x SYSTEM \"file:///etc/passwd\"><x>&e;</x>",
        std::string ("<a b=\"") + '\xe8',
        std::string ("<a b=\"\xe8\"/>"),
        "<ZUVA><PARAM id=\"depth\" value=\"0.9\" value=\"0.1\"/></ZUVA>",
        "<a><b></a></b>",
        "<a/><b/>",
        "<a/>junk",
        "<a>&undefined;</a>",
        std::string ("<a>\0</a>", 8),
        "",
        nested (dravik::maxXmlDepth + 1),
    };
    for (const auto& text : cases)
        EXPECT_EQ (parse (text), nullptr) << text;

    // The exact limit is accepted, and the last row above is one level deeper, so the two pin down
    // the edge.
    EXPECT_NE (parse (nested (dravik::maxXmlDepth)), nullptr);
}

TEST (StrictNumber, ReadsWholePlainDecimalsOnly)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    // 4294967297 is 2^32 + 1: an exponent kept in 32 bits would wrap to 1 and read 1e4294967297 as
    // 10 instead of infinity, and its negative twin as 0.1 instead of 0.
    const Case cases[] = {
        { "0.31", 0.31 },
        { "-12", -12.0 },
        { "+2.5e3", 2500.0 },
        { ".5", 0.5 },
        { "5.", 5.0 },
        { "1.0e-6", 1.0e-6 },
        { "1e-4294967297", 0.0 },
        { "1e4294967297", inf },
        { "-1e999", -inf },
        { "99999999999999999999", 1e20 },
        { "", {} },
        { " 1", {} },
        { "1 ", {} },
        { "1,5", {} },
        { "0x10", {} },
        { "nan", {} },
        { "inf", {} },
        { "1e", {} },
        { "e5", {} },
        { ".", {} },
        { "--1", {} },
        { "1e+", {} },
        { "12abc", {} },
    };
    // The comparison is exact, so the reader must arrive at the same double as the compiler does
    // for the literal.
    for (const auto& c : cases)
        EXPECT_EQ (dravik::readNumber (c.text), c.value) << c.text;

    // The same text gives infinity from readNumber; the finite reader turns it into no value.
    EXPECT_EQ (dravik::readFiniteNumber ("1e4294967297"), std::nullopt);
    EXPECT_EQ (dravik::readFiniteNumber ("250.0"), 250.0);
}
