#include "AskZindle.h"
#include "MakerSite.h"
#include "RecordingOpener.h"
#include "TempHome.h"
#include "VavadeVur.h"
#include "XdgOpen.h"

#include <gtest/gtest.h>

using namespace dravik::ui;

namespace
{
juce::String fromBase64url (juce::String text)
{
    text = text.replaceCharacter ('-', '+').replaceCharacter ('_', '/');

    while (text.length() % 4 != 0)
        text << "=";

    juce::MemoryOutputStream bytes;
    EXPECT_TRUE (juce::Base64::convertFromBase64 (bytes, text));
    return bytes.toUTF8();
}

AskZindleContext fullContext()
{
    AskZindleContext c;
    c.product = "KIRNE";
    c.version = "1.0.3";
    c.format = "VST3";
    return c;
}

const juce::String plainLink ("dravik-zindle://ask?v=1");
} // namespace

TEST (AskZindleText, CleanTurnsControlsIntoSingleBlanksAndTrims)
{
    struct Case
    {
        juce::String in;
        int n;
        juce::String out;
    };
    const Case cases[] = {
        { "  Warm\tVox\r\nLead  ", 120, "Warm Vox  Lead" },
        { juce::String ("A") + juce::String::charToString (127) + "B", 120, "A B" },
        { "abcdef", 3, "abc" },
        { "\t\t", 10, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (askzindle::clean (c.in, c.n), c.out) << c.in;
}

TEST (AskZindleText, Base64urlUsesTheUrlAlphabetWithoutPadding)
{
    struct Case
    {
        juce::String in;
        juce::String out;
    };
    const Case cases[] = {
        { "", "" },
        { "f", "Zg" },
        { "fo", "Zm8" },
        { "foo", "Zm9v" },
        { juce::String::fromUTF8 ("\xc3\xbb\xc3\xbf"), "w7vDvw" }, // U+00FB U+00FF
        { "??>", "Pz8-" },
        { "???", "Pz8_" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (askzindle::base64url (c.in), c.out) << c.in;
}

TEST (AskZindleText, LinkCarriesAPayloadOnlyForAFullContextThatFits)
{
    auto noFormat = fullContext();
    noFormat.format.clear();
    EXPECT_EQ (askzindle::link (noFormat), plainLink);
    EXPECT_EQ (askzindle::link ({}), plainLink);

    auto context = fullContext();
    context.preset = "  ";
    const auto link = askzindle::link (context);
    ASSERT_TRUE (link.startsWith (plainLink + "&payload="));
    const auto json = juce::JSON::parse (fromBase64url (link.fromFirstOccurrenceOf ("&payload=", false, false)));
    EXPECT_EQ (json["product"].toString(), "KIRNE");
    EXPECT_EQ (json["version"].toString(), "1.0.3");
    EXPECT_EQ (json["format"].toString(), "VST3");
    EXPECT_FALSE (json.hasProperty ("preset")); // blank after cleaning
    EXPECT_FALSE (json.hasProperty ("params"));
}

TEST (AskZindleText, PayloadKeepsFortyOneParamsInOrder)
{
    auto context = fullContext();
    context.preset = "Warm\nVox";

    for (int i = 0; i < 50; ++i)
        context.params.push_back ({ "p" + juce::String (i), juce::String (i) + " dB" });

    const auto json = juce::JSON::parse (askzindle::payloadJson (context));
    EXPECT_FALSE (askzindle::payloadJson (context).containsChar ('\n'));
    EXPECT_EQ (json["preset"].toString(), "Warm Vox");
    ASSERT_TRUE (json["params"].isArray());
    EXPECT_EQ (json["params"].size(), 41);
    EXPECT_EQ (json["params"][40]["name"].toString(), "p40");
    EXPECT_EQ (json["params"][0]["value"].toString(), "0 dB");

    // Keys in the order the assistant expects.
    juce::StringArray keys;
    for (const auto& property : json.getDynamicObject()->getProperties())
        keys.add (property.name.toString());
    EXPECT_EQ (keys, juce::StringArray ({ "product", "version", "format", "preset", "params" }));
}

namespace
{
// Non-ASCII text is written as \u escapes, so each such character counts six bytes.
AskZindleContext contextWithPayloadOf (int bytes)
{
    const auto wide = juce::String::fromUTF8 ("\xc3\xa9");
    auto context = fullContext();
    auto size = [&context] { return static_cast<int> (askzindle::payloadJson (context).getNumBytesAsUTF8()); };

    // Coarse steps of about 1 kB, then fine ones of about 90 bytes, within the 41 entries kept.
    while (size() < bytes - 1200)
        context.params.push_back ({ juce::String::repeatedString (wide, 80), juce::String::repeatedString (wide, 80) });

    while (size() < bytes - 300)
        context.params.push_back ({ "n", juce::String::repeatedString (wide, 10) });

    context.params.push_back ({ "last", {} });
    const auto need = bytes - size();
    context.params.back().second = juce::String::repeatedString (wide, need / 6) + juce::String::repeatedString ("x", need % 6);
    return context;
}
} // namespace

TEST (AskZindleText, PayloadOfMoreThan16384BytesIsLeftOut)
{
    for (const int bytes : { 16384, 16385 })
    {
        const auto context = contextWithPayloadOf (bytes);
        ASSERT_EQ (static_cast<int> (askzindle::payloadJson (context).getNumBytesAsUTF8()), bytes);
        EXPECT_EQ (askzindle::link (context) == plainLink, bytes > 16384) << bytes;
    }
}

TEST (AskZindleText, SchemeMustBeValid)
{
    struct Case
    {
        juce::String url;
        juce::String scheme;
    };
    const Case cases[] = {
        { "vavadevur://signin", "vavadevur" },
        { "Dravik-Zindle://ask?v=1", "dravik-zindle" },
        { "a.b+c-d:x", "a.b+c-d" },
        { "1abc://x", "" },
        { "://x", "" },
        { "no scheme here", "" },
        { "bad scheme://x", "" },
        { "ev;il://x", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (askzindle::schemeOf (c.url), c.scheme) << c.url;
}

TEST (XdgArguments, EveryValueStaysOneArgument)
{
    const juce::String scheme ("vavadevur");
    EXPECT_EQ (family::xdg::ownerQueryArguments (scheme),
               juce::StringArray ({ "xdg-mime", "query", "default", "x-scheme-handler/vavadevur" }));
    const juce::File entry ("/home/u/.local/share/applications/dravik hub; rm -rf $(x).desktop");
    const auto launch = family::xdg::launchArguments (entry);
    ASSERT_EQ (launch.size(), 3);
    EXPECT_EQ (launch[0], "gio");
    EXPECT_EQ (launch[1], "launch");
    EXPECT_EQ (launch[2], entry.getFullPathName());
}

using AskZindleOpen = RecordingOpener;

TEST_F (AskZindleOpen, RoutesToTheFirstOwnedTarget)
{
    const askzindle::Targets targets { "dravik-zindle", "vavadevur", "https://example.com/zindle" };
    struct Case
    {
        juce::StringArray owned;
        juce::StringArray failing;
        int route;
        juce::String opened;
    };
    const Case cases[] = {
        { { "dravik-zindle", "vavadevur" }, {}, 0, plainLink },
        { { "vavadevur" }, {}, 1, "vavadevur://zindle" },
        { {}, {}, 2, "https://example.com/zindle" },
        { {}, { "https://example.com/zindle" }, 3, "https://example.com/zindle" },
        { { "dravik-zindle" }, { plainLink }, 2, "https://example.com/zindle" },
    };
    for (const auto& c : cases)
    {
        urls.clear();
        ownedSchemes = c.owned;
        failingUrls = c.failing;
        EXPECT_EQ (askzindle::open ({}, targets), c.route);
        ASSERT_FALSE (urls.isEmpty());
        EXPECT_EQ (urls[urls.size() - 1], c.opened);
    }
}

TEST_F (AskZindleOpen, AnInvalidSchemeIsNeverQueried)
{
    EXPECT_FALSE (askzindle::hasOwner ("not a scheme://x"));
    EXPECT_TRUE (queries.isEmpty());
    ownedSchemes.add ("vavadevur");
    EXPECT_TRUE (askzindle::hasOwner ("VavadeVur://signin"));
    EXPECT_EQ (queries, juce::StringArray ({ "vavadevur" }));
}

using HubLinks = RecordingOpener;

TEST_F (HubLinks, OpenVavadeVurTakesTheMostDirectRoute)
{
    kirne::test::TempHome home;
    const auto entry = home.path().getChildFile (".local/share/applications/dravik-hub.desktop");

    // Nothing installed: the web page.
    EXPECT_FALSE (installedVavadeVurApp().exists());
    openVavadeVur();
    EXPECT_EQ (urls, juce::StringArray ({ family::siteAddress() + "/hub" }));
    EXPECT_TRUE (launches.isEmpty());

    // The scheme is owned: the sign-in link and nothing else.
    urls.clear();
    ownedSchemes.add ("vavadevur");
    openVavadeVur();
    EXPECT_EQ (urls, juce::StringArray ({ "vavadevur://signin" }));
    ownedSchemes.clear();

    // The hub is installed as a desktop entry: it is launched.
    ASSERT_TRUE (entry.create());
    EXPECT_EQ (installedVavadeVurApp(), entry);
    urls.clear();
    openVavadeVur();
    EXPECT_EQ (launches, juce::StringArray ({ entry.getFullPathName() }));
    EXPECT_TRUE (urls.isEmpty());

    // A launch that fails falls through to the web page.
    launchSucceeds = false;
    openVavadeVur();
    EXPECT_EQ (urls, juce::StringArray ({ family::siteAddress() + "/hub" }));
}
