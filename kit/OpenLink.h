#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace dravik::ui::family
{
// How the kit hands a file, folder or web address to the system's default
// application. Each call returns whether an open was started.
struct Opener
{
    std::function<bool (const juce::File&)> openFile;
    std::function<bool (const juce::String&)> openUrl;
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
