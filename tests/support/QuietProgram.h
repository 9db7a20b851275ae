#pragma once

#include <sys/types.h>

namespace kirne::test
{
// Starts a helper program (an X server, a window manager) in a child that the
// system stops should the test die, with its output thrown away, so that it
// never writes into the test's report. argv[0] is looked up on PATH. With envp,
// the child gets that environment instead of the test's; with a descriptor, the
// child gets it as its descriptor 3. Both must be made before the call: a
// threaded process's child may only call what is safe in a signal handler.
// The child's id; -1 when there is none.
pid_t startQuietProgram (char* const argv[], char* const envp[] = nullptr, int descriptor3 = -1);
} // namespace kirne::test
