#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace dravik::ui
{
// What the mixing assistant may be told about the current work.
struct AskZindleContext
{
    juce::String product;
    juce::String version;
    juce::String format;
    juce::String preset;
    std::vector<std::pair<juce::String, juce::String>> params;
};

namespace askzindle
{
// Where the assistant can be reached, tried in this order.
struct Targets
{
    juce::String appScheme;
    juce::String hubScheme;
    juce::String web;
};

// The deep link, with a payload only for a context naming product, version and
// format whose payload fits in 16384 bytes.
juce::String link (const AskZindleContext& context);

// Opens the assistant: 0 its application, 1 the hub, 2 the web page, 3 nothing opened.
int open (const AskZindleContext& context, const Targets& targets);

// Whether an application is registered for the URL's scheme.
bool hasOwner (const juce::String& url);

// The scheme of a URL, lower-cased; empty when the text has no valid scheme.
juce::String schemeOf (const juce::String& url);

juce::String payloadJson (const AskZindleContext& context);
juce::String base64url (const juce::String& text);

// Controls and spaces become blanks, then trimmed and cut to maxLength characters.
juce::String clean (const juce::String& text, int maxLength);
} // namespace askzindle
} // namespace dravik::ui
