#pragma once

#include <juce_core/juce_core.h>

namespace dravik::ui::family::xdg
{
// The argument vector that opens one target with xdg-open: the target stays a
// single argument whatever it holds, as no shell ever reads it.
juce::StringArray arguments (const juce::String& target);

// The first executable file called `name` in the folders of a PATH-style list;
// a non-existent file when there is none.
juce::File findOnPath (const juce::String& name, const juce::String& searchPath);

// Starts xdg-open on the target, detached so that no child is left to reap.
// False when xdg-open is not on the PATH or could not be started. It returns
// within 2 s, as do the other calls that start a program.
bool open (const juce::String& target);

// The argument vector that asks the desktop database for a scheme's handler.
juce::StringArray ownerQueryArguments (const juce::String& scheme);

// Whether the desktop database names a handler (a ".desktop" entry) for the
// scheme; a missing tool, a failure or no answer within 2 s means none.
bool ownsScheme (const juce::String& scheme);

// The argument vector that starts the application of a desktop entry.
juce::StringArray launchArguments (const juce::File& desktopEntry);

// Starts a desktop entry's application, detached; false when it could not be started.
bool launch (const juce::File& desktopEntry);
} // namespace dravik::ui::family::xdg
