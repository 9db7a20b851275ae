#include "ProcessPaths.h"

#include "StrictUtf8.h"
#include "SupportFiles.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace dravik
{
namespace
{
bool variableIsSafe (const char* name)
{
    const char* value = std::getenv (name);
    return value == nullptr || readUtf8 (value).has_value();
}

// The working folder's name as getcwd gives it, unchecked; nothing when it cannot
// be read (a folder that has gone away has no name).
std::optional<std::string> workingFolderBytes()
{
    std::vector<char> buffer (4096);
    while (::getcwd (buffer.data(), buffer.size()) == nullptr)
    {
        if (errno != ERANGE || buffer.size() >= (1u << 20))
            return std::nullopt;
        buffer.resize (buffer.size() * 2);
    }
    return std::string (buffer.data());
}
} // namespace

bool frameworkWorkingFolderIsSafe()
{
    const auto bytes = workingFolderBytes();
    return ! bytes.has_value() || isStrictUtf8 (bytes->data(), bytes->size());
}

std::optional<juce::File> workingFolder()
{
    const auto bytes = workingFolderBytes();
    const auto path = bytes.has_value() ? readUtf8 (bytes->c_str()) : std::nullopt;
    if (! path.has_value() || ! path->startsWithChar ('/'))
        return std::nullopt;
    return juce::File (*path);
}

std::optional<juce::File> loadedBinary()
{
    Dl_info info {};
    if (::dladdr (reinterpret_cast<void*> (&loadedBinary), &info) == 0 || info.dli_fname == nullptr)
        return std::nullopt;
    // The program's own name can come back as it was typed; realpath makes any
    // form absolute and follows links, as the licences sit beside the real file.
    char* resolved = ::realpath (info.dli_fname, nullptr);
    if (resolved == nullptr)
        return std::nullopt;
    const auto path = readUtf8 (resolved);
    std::free (resolved);
    if (! path.has_value())
        return std::nullopt;
    return juce::File (*path);
}

bool frameworkHomeIsSafe()
{
    // Without HOME the framework takes the passwd entry's home, which userHome()
    // reads with the same check (and a stricter one, which only errs on the safe side).
    return std::getenv ("HOME") != nullptr ? variableIsSafe ("HOME") : userHome().has_value();
}

std::optional<std::string> unsafeLookupReason()
{
    if (! frameworkHomeIsSafe())
        return std::getenv ("HOME") != nullptr ? "HOME is not UTF-8" : "the home folder's name is not UTF-8";
    for (const char* name : { "XDG_DATA_HOME", "JUCE_FONT_PATH" })
        if (! variableIsSafe (name))
            return std::string (name) + " is not UTF-8";
    if (! frameworkWorkingFolderIsSafe())
        return "the working folder's name is not UTF-8";
    return std::nullopt;
}

bool frameworkLookupsAreSafe()
{
    return ! unsafeLookupReason().has_value();
}
} // namespace dravik
