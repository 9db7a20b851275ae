/*
 * Names the first cause it finds behind a failed frameworkLookupsAreSafe(), trying the home
 * folder, then two environment variables, and blaming the working folder once those have passed.
 */
#include "UnsafeLookups.h"

#include "ProcessPaths.h"
#include "StrictUtf8.h"

#include <cstdlib>

namespace dravik
{
std::optional<std::string> unsafeLookupReason()
{
    if (frameworkLookupsAreSafe())
        return std::nullopt;
    if (! frameworkHomeIsSafe())
        return std::getenv ("HOME") != nullptr ? "HOME is not UTF-8" : "the home folder's name is not UTF-8";
    // An unset variable passes, and the message carries only its name, not the malformed value.
    for (const char* name : { "XDG_DATA_HOME", "JUCE_FONT_PATH" })
        if (const char* value = std::getenv (name); value != nullptr && ! readUtf8 (value).has_value())
            return std::string (name) + " is not UTF-8";
    // The one lookup left.
    return "the working folder's name is not UTF-8";
}
} // namespace dravik
