#include "StartChecks.h"

#include "ProcessPaths.h"
#include "StrictUtf8.h"
#include "SupportFiles.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace reso::standalone
{
namespace
{
// Whether the program's own file, every link resolved, has a well-formed UTF-8
// path: the framework reads it for the program's path when it is started through
// a link. Where the system does not say, there is nothing to refuse.
bool programPathIsUtf8()
{
    std::vector<char> buffer (4096);
    for (;;)
    {
        const auto n = ::readlink ("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return true;
        if ((size_t) n < buffer.size())
            return dravik::isStrictUtf8 (buffer.data(), (size_t) n);
        buffer.resize (buffer.size() * 2);
    }
}
} // namespace

std::optional<std::string> startProblem (int argc, const char* const* argv)
{
    if (! dravik::userHome().has_value())
        return "KIRNE: HOME is not an absolute path in UTF-8; not starting";
    if (! dravik::frameworkWorkingFolderIsSafe())
        return "KIRNE: the working folder's name is not UTF-8; not starting";
    if (! programPathIsUtf8())
        return "KIRNE: the program's own path is not UTF-8; not starting";
    // Read when the first font is drawn, to find the font folders.
    for (const char* name : { "XDG_DATA_HOME", "JUCE_FONT_PATH" })
        if (const char* value = std::getenv (name); value != nullptr && ! dravik::isStrictUtf8 (value, std::strlen (value)))
            return std::string ("KIRNE: ") + name + " is not UTF-8; not starting";
    for (int i = 0; i < argc; ++i)
        if (! dravik::isStrictUtf8 (argv[i], std::strlen (argv[i])))
            return "KIRNE: argument " + std::to_string (i) + " is not UTF-8; not starting";
    return std::nullopt;
}
} // namespace reso::standalone
