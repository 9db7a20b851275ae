#include "OpenLink.h"

#include "XdgOpen.h"

namespace dravik::ui::family
{
Opener platformOpener()
{
#if JUCE_LINUX || JUCE_BSD
    // The framework's own openers go through /bin/sh here, which would run an
    // executable file instead of opening it.
    return { [] (const juce::File& file) { return xdg::open (file.getFullPathName()); },
             [] (const juce::String& url) { return xdg::open (url); },
             [] (const juce::String& scheme) { return xdg::ownsScheme (scheme); },
             [] (const juce::File& entry) { return xdg::launch (entry); } };
#else
    return { [] (const juce::File& file) { return file.startAsProcess(); },
             [] (const juce::String& url) { return juce::URL (url).launchInDefaultBrowser(); },
             nullptr,
             [] (const juce::File& bundle) { return bundle.startAsProcess(); } };
#endif
}

namespace detail
{
Opener opener = platformOpener();
} // namespace detail

void openLink (const juce::String& link)
{
    if (link.isEmpty())
        return;

    const auto& opener = detail::opener;

    if (juce::File::isAbsolutePath (link))
    {
        if (opener.openFile)
            opener.openFile (juce::File (link));

        return;
    }

    if (opener.openUrl)
        opener.openUrl (link);
}
} // namespace dravik::ui::family
