/*
 * Opens targets, looks up scheme owners and starts desktop entries by running the desktop's
 * command-line tools directly. On Linux and BSD each call finds its tool on the PATH, then passes
 * the tool's full path and an argument vector to the process runner. open() and launch() leave a
 * detached process behind, while ownsScheme() captures the output and judges it. Elsewhere all
 * three just return false.
 */
#include "XdgOpen.h"

#include "StrictUtf8.h"
#include "XdgProcess.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace dravik::ui::family::xdg
{
juce::StringArray arguments (const juce::String& target)
{
    return { "xdg-open", target };
}

juce::StringArray ownerQueryArguments (const juce::String& scheme)
{
    return { "xdg-mime", "query", "default", "x-scheme-handler/" + scheme };
}

juce::StringArray launchArguments (const juce::File& desktopEntry)
{
    return { "gio", "launch", desktopEntry.getFullPathName() };
}

juce::File findOnPath (const juce::String& name, const juce::String& searchPath)
{
    for (const auto& folder : juce::StringArray::fromTokens (searchPath, ":", {}))
    {
        // Empty and relative entries are skipped, so the result does not depend on the current
        // directory.
        if (! juce::File::isAbsolutePath (folder))
            continue;

        const auto candidate = juce::File (folder).getChildFile (name);

        // A file without execute permission is passed over and the search goes on in later
        // folders.
        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }

    return {};
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
// How long a call may keep the message thread.
constexpr int timeLimitMs = 2000;

// PATH's folders that are well-formed UTF-8; the others cannot be named as text.
juce::String searchPath()
{
    const auto* path = std::getenv ("PATH");
    if (path == nullptr)
        return {};

    juce::StringArray folders;
    const std::string bytes (path);
    // The last folder has no colon after it: end then becomes the size, and start moves one past
    // it, which ends the loop. "/a:/b" gives 0 to 2, then 3 to 5.
    for (std::size_t start = 0; start <= bytes.size();)
    {
        const auto end = std::min (bytes.find (':', start), bytes.size());
        if (const auto folder = dravik::readUtf8 (bytes.substr (start, end - start).c_str()))
            folders.add (*folder);
        start = end + 1;
    }
    return folders.joinIntoString (":");
}

juce::File findTool (const juce::String& name)
{
    return findOnPath (name, searchPath());
}

bool endsWith (const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare (text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

bool open (const juce::String& target)
{
    const auto program = findTool ("xdg-open");

    if (! program.existsAsFile())
        return false;

    return startDetached (program, arguments (target), timeLimitMs);
}

bool ownsScheme (const juce::String& scheme)
{
    auto args = ownerQueryArguments (scheme);
    const auto program = findTool (args[0]);

    if (! program.existsAsFile())
        return false;

    // More than 64 KiB of output counts as no answer, just like the time limit.
    const auto answer = runCaptured (program, args, timeLimitMs, 64 * 1024);
    // An exit status that could not be seen leaves the answer to decide.
    if (! answer || answer->exitCode.value_or (0) != 0)
        return false;

    auto text = answer->text;
    // The tool ends its answer with a line break, which would defeat the suffix test. Empty
    // output, meaning no handler, fails that test too.
    while (! text.empty() && std::isspace ((unsigned char) text.back()))
        text.pop_back();
    return endsWith (text, ".desktop");
}

bool launch (const juce::File& desktopEntry)
{
    const auto program = findTool ("gio");

    if (! program.existsAsFile() || ! desktopEntry.existsAsFile())
        return false;

    return startDetached (program, launchArguments (desktopEntry), timeLimitMs);
}
#else
bool open (const juce::String&)
{
    return false;
}

bool ownsScheme (const juce::String&)
{
    return false;
}

bool launch (const juce::File&)
{
    return false;
}
#endif
} // namespace dravik::ui::family::xdg
