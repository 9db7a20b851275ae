#pragma once

#include <optional>
#include <string>

namespace reso::standalone
{
// What keeps the Standalone program from starting, as the one line it prints
// before it stops; nothing when it can start. The framework turns HOME (for every
// "~" path it builds, fonts and settings among them), the working folder (for the
// program's own path and relative font folders), the program's own path, the font
// folders' variables and each argument into text without checking the bytes, and overruns its buffers
// on any that are not well-formed UTF-8; so the program refuses to start rather
// than let it.
std::optional<std::string> startProblem (int argc, const char* const* argv);
} // namespace reso::standalone
