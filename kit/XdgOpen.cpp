#include "XdgOpen.h"

#if JUCE_LINUX || JUCE_BSD
 #include <fcntl.h>
 #include <sys/wait.h>
#endif

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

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
        if (! juce::File::isAbsolutePath (folder))
            continue;

        const auto candidate = juce::File (folder).getChildFile (name);

        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }

    return {};
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
// Forks twice: the middle child exits at once and is reaped here, so the
// program ends up a child of init, which reaps it. Between fork and exec only
// async-signal-safe calls are made; the argument vector is built before.
bool startDetached (const juce::File& program, const juce::StringArray& args)
{
    const auto path = program.getFullPathName();
    const auto* file = path.toRawUTF8();
    std::vector<char*> argv;

    for (const auto& arg : args)
        argv.push_back (const_cast<char*> (arg.toRawUTF8()));

    argv.push_back (nullptr);

    const auto middle = fork();

    if (middle < 0)
        return false;

    if (middle == 0)
    {
        const auto child = fork();

        if (child == 0)
        {
            setsid();
            const auto devNull = ::open ("/dev/null", O_RDWR);

            if (devNull >= 0)
            {
                dup2 (devNull, STDIN_FILENO);
                dup2 (devNull, STDOUT_FILENO);
                dup2 (devNull, STDERR_FILENO);
            }

            execv (file, argv.data());
            _exit (127);
        }

        _exit (child < 0 ? 1 : 0);
    }

    int status = 0;
    auto reaped = waitpid (middle, &status, 0);

    while (reaped < 0 && errno == EINTR)
        reaped = waitpid (middle, &status, 0);

    return reaped == middle && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

juce::File findTool (const juce::String& name)
{
    const auto* searchPath = std::getenv ("PATH");
    return findOnPath (name, searchPath != nullptr ? juce::String::fromUTF8 (searchPath) : juce::String());
}
} // namespace

bool open (const juce::String& target)
{
    const auto program = findTool ("xdg-open");

    if (! program.existsAsFile())
        return false;

    return startDetached (program, arguments (target));
}

bool ownsScheme (const juce::String& scheme)
{
    auto args = ownerQueryArguments (scheme);
    const auto program = findTool (args[0]);

    if (! program.existsAsFile())
        return false;

    args.set (0, program.getFullPathName());
    juce::ChildProcess query;

    if (! query.start (args, juce::ChildProcess::wantStdOut))
        return false;

    if (! query.waitForProcessToFinish (2000))
    {
        query.kill();
        return false;
    }

    const auto answer = query.readAllProcessOutput().trim();
    return query.getExitCode() == 0 && answer.endsWith (".desktop");
}

bool launch (const juce::File& desktopEntry)
{
    const auto program = findTool ("gio");

    if (! program.existsAsFile() || ! desktopEntry.existsAsFile())
        return false;

    return startDetached (program, launchArguments (desktopEntry));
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
