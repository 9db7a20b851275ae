#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace dravik::ui::family
{
// How the kit hands a file, folder or web address to the system's default
// application, asks whether an application owns a URL scheme, and starts an
// installed application. Each call returns whether it succeeded.
struct Opener
{
    std::function<bool (const juce::File&)> openFile;
    std::function<bool (const juce::String&)> openUrl;
    std::function<bool (const juce::String& scheme)> ownsScheme;
    std::function<bool (const juce::File& application)> launch;
};

// The opener of this platform: xdg-open on Linux, the framework elsewhere.
Opener platformOpener();

// Opens an absolute path as a file or folder and anything else as a web
// address; an empty link opens nothing. The outcome is not reported.
void openLink (const juce::String& link);

namespace detail
{
// The opener every link goes through; tests swap it so that nothing is started.
extern Opener opener;
} // namespace detail
} // namespace dravik::ui::family
