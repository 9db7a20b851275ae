#include "QuietProgram.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kirne::test
{
pid_t startQuietProgram (char* const argv[], char* const envp[], int descriptor3)
{
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::prctl (PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have gone before the request above took hold.
    if (::getppid() != parent)
        ::_exit (127);
    // dup2 onto the same number would keep close-on-exec set.
    const bool passed = descriptor3 < 0 || (descriptor3 == 3 ? ::fcntl (3, F_SETFD, 0) == 0 : ::dup2 (descriptor3, 3) == 3);
    const int quiet = ::open ("/dev/null", O_WRONLY | O_CLOEXEC);
    if (! passed || quiet < 0 || ::dup2 (quiet, 1) < 0 || ::dup2 (quiet, 2) < 0)
        ::_exit (127);
    if (envp != nullptr)
        ::execvpe (argv[0], argv, envp);
    else
        ::execvp (argv[0], argv);
    ::_exit (127);
}
} // namespace kirne::test
