#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace dravik
{
// Whether the framework may read the working folder itself: its name is
// well-formed UTF-8, or it has none (a folder that has gone away), which the
// framework reads as empty text.
bool frameworkWorkingFolderIsSafe();

// The process's working folder, read with getcwd. Nothing when it cannot be read
// or its name is not well-formed UTF-8: the framework's own lookup would overrun
// its buffers on such a name.
std::optional<juce::File> workingFolder();

// The file this code was loaded from (the plug-in's library, or the program
// itself), resolved by the system; nothing when that is not well-formed UTF-8.
std::optional<juce::File> loadedBinary();

// Whether the framework may expand "~" itself: HOME, or without it the passwd
// entry's home, is well-formed UTF-8.
bool frameworkHomeIsSafe();

// Whether the framework may look HOME, XDG_DATA_HOME, JUCE_FONT_PATH and the
// working folder up itself. Its font list does all of that, unchecked, the first
// time any typeface is made, so no window of ours may draw text when this is false.
bool frameworkLookupsAreSafe();

// Why frameworkLookupsAreSafe() does not hold, in a few words for people;
// nothing where it does.
std::optional<std::string> unsafeLookupReason();
} // namespace dravik
