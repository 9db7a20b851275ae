#pragma once

#include <juce_core/juce_core.h>

namespace dravik::ui
{
// Opens the maker's hub: its sign-in link when an application owns the
// "vavadevur" scheme, else the installed hub, else the hub's web page.
void openVavadeVur();

// The installed hub application (a desktop entry on Linux, an application
// bundle on macOS); a non-existent file when there is none.
juce::File installedVavadeVurApp();
} // namespace dravik::ui
