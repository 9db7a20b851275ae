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
} // namespace

bool open (const juce::String& target)
{
    const auto* searchPath = std::getenv ("PATH");
    const auto program = findOnPath ("xdg-open", searchPath != nullptr ? juce::String::fromUTF8 (searchPath) : juce::String());

    if (! program.existsAsFile())
        return false;

    return startDetached (program, arguments (target));
}
#else
bool open (const juce::String&)
{
    return false;
}
#endif
} // namespace dravik::ui::family::xdg
