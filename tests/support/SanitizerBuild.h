#pragma once

namespace kirne::test
{
// AddressSanitizer builds run the framework's painting several times slower, so
// the heaviest window tests go through fewer rounds there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizerBuild = true;
#else
constexpr bool sanitizerBuild = false;
#endif
} // namespace kirne::test
