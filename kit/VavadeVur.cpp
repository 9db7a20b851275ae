#include "VavadeVur.h"

#include "AskZindle.h"
#include "MakerSite.h"
#include "OpenLink.h"
#include "SupportFiles.h"

#if JUCE_MAC
 #include <CoreServices/CoreServices.h>
#endif

namespace dravik::ui
{
namespace
{
constexpr const char* kSignIn = "vavadevur://signin";

bool signInHasOwner()
{
#if JUCE_MAC
    auto* url = CFURLCreateWithString (nullptr, CFSTR ("vavadevur://signin"), nullptr);

    if (url == nullptr)
        return false;

    auto apps = LSCopyApplicationURLsForURL (url, kLSRolesAll);
    CFRelease (url);

    // No handler at all comes back as null, not as an empty array.
    if (apps == nullptr)
        return false;

    const auto count = CFArrayGetCount (apps);
    CFRelease (apps);
    return count > 0;
#else
    return askzindle::hasOwner (kSignIn);
#endif
}
} // namespace

juce::File installedVavadeVurApp()
{
#if JUCE_MAC
    const juce::String name ("Dravik Hub.app");
    const juce::File system ("/Applications");
    const char* const userFolder = "Applications";
#else
    const juce::String name ("dravik-hub.desktop");
    const juce::File system ("/usr/share/applications");
    const char* const userFolder = ".local/share/applications";
#endif

    // The strictly read home: the framework's lookup hands HOME on unchecked. Without
    // one there is no user folder, rather than one from "/".
    const auto home = userHome();
    const auto user = home.has_value() ? home->getChildFile (userFolder) : juce::File();

    for (const auto& folder : { system, user })
        if (folder != juce::File() && folder.getChildFile (name).exists())
            return folder.getChildFile (name);

    return {};
}

void openVavadeVur()
{
    const auto& opener = family::detail::opener;

    if (signInHasOwner())
    {
        if (opener.openUrl)
            opener.openUrl (kSignIn);

        return;
    }

    const auto hub = installedVavadeVurApp();

    if (hub.exists() && opener.launch && opener.launch (hub))
        return;

    if (opener.openUrl)
        opener.openUrl (family::siteAddress() + "/hub");
}
} // namespace dravik::ui
