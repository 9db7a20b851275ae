#include "OpenLink.h"

#include "SupportFiles.h"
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
        // "~" is expanded here from the strictly read home: the framework would read
        // HOME unchecked. Another user's "~name" is not ours to open.
        auto file = juce::File();
        if (! link.startsWithChar ('~'))
            file = juce::File (link);
        else if (const auto home = userHome(); home.has_value() && (link.length() == 1 || link[1] == '/'))
            file = home->getChildFile (link.substring (1).trimCharactersAtStart ("/"));

        if (file != juce::File() && opener.openFile)
            opener.openFile (file);

        return;
    }

    if (opener.openUrl)
        opener.openUrl (link);
}
} // namespace dravik::ui::family
