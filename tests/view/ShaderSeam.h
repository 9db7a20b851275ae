#pragma once

#include <atomic>

namespace kirne::test
{
// Replacements of the renderer's shader sources for this test binary; null
// keeps the real source. Set before the context is created.
extern std::atomic<const char*> vertexShaderOverride;
extern std::atomic<const char*> fragmentShaderOverride;

// Holds the next context that asks for its vertex shader on the render thread
// until releaseSetUp (or a minute at most), as a slow driver on a busy machine
// would: the framework has created that context, its renderer stays pending.
void holdNextSetUp();
void releaseSetUp();
// True while a context is held.
bool setUpHeld();
} // namespace kirne::test
