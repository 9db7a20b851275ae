/*
 * Turns a description of the current work into a deep link and opens the first target that
 * answers. The context is cleaned, written as JSON and encoded for a query value; a context that
 * is incomplete or too large leaves the bare link. open() tries the application, then the hub,
 * then the web page, and asks hasOwner() before the first two. Opening goes through the shared
 * opener's callbacks, and a callback that is not set counts as a failure.
 */
#include "AskZindle.h"

#include "OpenLink.h"

#if JUCE_MAC
 #include <dlfcn.h>
#endif

namespace dravik::ui::askzindle
{
namespace
{
constexpr const char* kBaseLink = "dravik-zindle://ask?v=1";
constexpr int kMaxPayloadBytes = 16384;
constexpr int kMaxParams = 41;

// `scheme` followed by everything of `link` from its first ":" on.
juce::String withScheme (const juce::String& scheme, const juce::String& link)
{
    return scheme + link.fromFirstOccurrenceOf (":", true, false);
}

bool opens (const juce::String& url)
{
    const auto& openUrl = family::detail::opener.openUrl;
    return openUrl && openUrl (url);
}

#if JUCE_MAC
// Looked up once, so that the kit links no Core Services symbol it does not need.
struct LaunchServices
{
    using CreateUrl = void* (*) (void*, const unsigned char*, long, unsigned int, void*);
    using Release = void (*) (const void*);
    using DefaultApp = void* (*) (void*, unsigned int, void**);

    LaunchServices()
    {
        // Either library or any symbol may be missing, which leaves its pointer null for
        // hasOwner() to test. The handles are never closed here, so the function pointers stay
        // valid.
        foundation = dlopen ("/System/Library/Frameworks/CoreFoundation.framework/CoreFoundation", 5);
        services = dlopen ("/System/Library/Frameworks/CoreServices.framework/CoreServices", 5);

        if (foundation != nullptr)
        {
            createUrl = reinterpret_cast<CreateUrl> (dlsym (foundation, "CFURLCreateWithBytes"));
            release = reinterpret_cast<Release> (dlsym (foundation, "CFRelease"));
        }

        if (services != nullptr)
            defaultApp = reinterpret_cast<DefaultApp> (dlsym (services, "LSCopyDefaultApplicationURLForURL"));
    }

    void* foundation = nullptr;
    void* services = nullptr;
    CreateUrl createUrl = nullptr;
    Release release = nullptr;
    DefaultApp defaultApp = nullptr;
};
#endif
} // namespace

// Each unwanted character becomes one blank, so "A\tB\n" gives "A B" and inner runs keep their
// length. Trimming comes before the cut, so leading blanks use up none of maxLength.
juce::String clean (const juce::String& text, int maxLength)
{
    juce::String out;
    out.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto c : text)
        out << ((c < 33 || c == 127) ? juce::juce_wchar (' ') : c);

    return out.trim().substring (0, maxLength);
}

// Plain Base64 may hold "+", "/" and "=", which have meanings of their own in a URL. "ab?" encodes
// to "YWI/" and leaves as "YWI_"; "a" gives "YQ==" and leaves as "YQ".
juce::String base64url (const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    // The size counts the terminating null, which must not be encoded.
    auto encoded = juce::Base64::toBase64 (utf8.getAddress(), utf8.sizeInBytes() - 1);
    return encoded.replaceCharacter ('+', '-').replaceCharacter ('/', '_').trimCharactersAtEnd ("=");
}

juce::String payloadJson (const AskZindleContext& context)
{
    // The var shares ownership of the object, so the raw pointer is good for as long as payload
    // lives.
    auto* object = new juce::DynamicObject();
    juce::var payload (object);
    object->setProperty ("product", clean (context.product, 120));
    object->setProperty ("version", clean (context.version, 120));
    object->setProperty ("format", clean (context.format, 120));

    const auto preset = clean (context.preset, 120);

    // Tested after cleaning, so a preset name made of blanks is left out too.
    if (preset.isNotEmpty())
        object->setProperty ("preset", preset);

    if (! context.params.empty())
    {
        juce::Array<juce::var> params;

        for (const auto& [name, value] : context.params)
        {
            if (params.size() == kMaxParams)
                break;

            auto* entry = new juce::DynamicObject();
            entry->setProperty ("name", clean (name, 80));
            entry->setProperty ("value", clean (value, 80));
            params.add (juce::var (entry));
        }

        object->setProperty ("params", params);
    }

    return juce::JSON::toString (payload, true, 15);
}

juce::String link (const AskZindleContext& context)
{
    juce::String result (kBaseLink);

    if (context.product.isEmpty() || context.version.isEmpty() || context.format.isEmpty())
        return result;

    const auto payload = payloadJson (context);

    // The cuts above count characters, not bytes. A full list of 41 entries holds up to 41 x 160 =
    // 6560 characters, and with non-ASCII text that can exceed the limit.
    if (static_cast<int> (payload.getNumBytesAsUTF8()) > kMaxPayloadBytes)
        return result;

    return result + "&payload=" + base64url (payload);
}

juce::String schemeOf (const juce::String& url)
{
    // Without this test a plain word would pass as a scheme, because upToFirstOccurrenceOf()
    // returns the whole text when there is no ":".
    if (! url.containsChar (':'))
        return {};

    const auto scheme = url.upToFirstOccurrenceOf (":", false, false);

    if (scheme.isEmpty() || ! juce::CharacterFunctions::isLetter (scheme[0])
        || ! scheme.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-."))
        return {};

    return scheme.toLowerCase();
}

bool hasOwner (const juce::String& url)
{
#if JUCE_MAC
    // Being static, the libraries are looked up on the first call only.
    static const LaunchServices ls;

    if (ls.createUrl == nullptr || ls.release == nullptr || ls.defaultApp == nullptr)
        return false;

    const auto utf8 = url.toUTF8();
    auto* cfUrl = ls.createUrl (nullptr, reinterpret_cast<const unsigned char*> (utf8.getAddress()),
                                static_cast<long> (utf8.sizeInBytes() - 1), 0x08000100, nullptr);

    if (cfUrl == nullptr)
        return false;

    // Both the URL made above and the one returned here belong to the caller, so each is released
    // once on every path that has it.
    auto* app = ls.defaultApp (cfUrl, 0xFFFFFFFF, nullptr);
    ls.release (cfUrl);

    if (app == nullptr)
        return false;

    ls.release (app);
    return true;
#else
    const auto scheme = schemeOf (url);
    const auto& ownsScheme = family::detail::opener.ownsScheme;
    return scheme.isNotEmpty() && ownsScheme && ownsScheme (scheme);
#endif
}

int open (const AskZindleContext& context, const Targets& targets)
{
    const auto appLink = withScheme (targets.appScheme, link (context));

    // A registered application that fails to open still falls through to the hub.
    if (hasOwner (appLink) && opens (appLink))
        return 0;

    // The hub link carries no context, only its fixed address under the target's scheme.
    const auto hubLink = withScheme (targets.hubScheme, "vavadevur://zindle");

    if (hasOwner (hubLink) && opens (hubLink))
        return 1;

    return opens (targets.web) ? 2 : 3;
}
} // namespace dravik::ui::askzindle
