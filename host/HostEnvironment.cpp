/*
 * Checks the process environment for what the chosen plug-in format needs: environmentError
 * returns the first problem, and environmentNote a remark that does not depend on the format.
 */
#include "HostEnvironment.h"

#include "ProcessPaths.h"
#include "StrictUtf8.h"
#include "SupportFiles.h"

#include <cstdlib>

namespace kirne::host
{
juce::String environmentError (const HostOptions& options)
{
    if (options.format == "lv2" && ! dravik::frameworkHomeIsSafe())
        return "HOME is not valid UTF-8, and LV2 hosting searches ~/.lv2 with it; set HOME to a valid path";
    // An unset TMPDIR passes; only one that is set and malformed is refused.
    if (const char* temporary = std::getenv ("TMPDIR");
        options.format == "lv2" && temporary != nullptr && ! dravik::readUtf8 (temporary).has_value())
        return "TMPDIR is not valid UTF-8, and LV2 hosting makes its temporary folder there; set TMPDIR to a valid path";
    // The in-process format meets none of these conditions, so it gets an empty text whatever the
    // environment holds.
    if (options.format == "vst3" && ! dravik::workingFolder().has_value())
        return "the working folder's name is not valid UTF-8 (or it cannot be read), and VST3 hosting reads it; "
               "run from another folder";
    return {};
}

juce::String environmentNote()
{
    if (dravik::supportRoot().has_value())
        return {};
    return "HOME is not a valid absolute UTF-8 path: running without the support folder (factory presets only)";
}
} // namespace kirne::host
