#pragma once

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kirne::test
{
// Runs work in a forked child whose files cannot grow past limitBytes, as on a
// nearly full disk: SIGXFSZ is ignored, so a write past the limit comes back
// short. Returns the child's exit code (work's result), or -1 if it did not exit.
inline int runWithFileSizeLimit (rlim_t limitBytes, const std::function<int()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const rlimit limit { limitBytes, limitBytes };
        ::setrlimit (RLIMIT_FSIZE, &limit);
        ::signal (SIGXFSZ, SIG_IGN);
        ::_exit (work());
    }
    int status = 0;
    if (pid < 0 || ::waitpid (pid, &status, 0) != pid || ! WIFEXITED (status))
        return -1;
    return WEXITSTATUS (status);
}

// The same for a program: argv[0] is its path.
inline int runProgramWithFileSizeLimit (rlim_t limitBytes, std::vector<const char*> argv)
{
    argv.push_back (nullptr);
    return runWithFileSizeLimit (limitBytes, [&argv] {
        ::execv (argv[0], const_cast<char* const*> (argv.data()));
        return 127;
    });
}
} // namespace kirne::test
