#pragma once

#include <atomic>

namespace kirne::test
{
// Replacements of the renderer's shader sources for this test binary; null
// keeps the real source. Set before the context is created.
extern std::atomic<const char*> vertexShaderOverride;
extern std::atomic<const char*> fragmentShaderOverride;
} // namespace kirne::test
