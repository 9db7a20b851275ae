/*
 * Supplies the renderer's shader text in the tests, with a chosen replacement where one is set,
 * and can stall a context in the middle of its set-up. The overrides are atomic because a test
 * writes them while the render thread reads them.
 */
#include "ShaderSeam.h"

#include "SceneShaderText.h"
#include "SceneShaders.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kirne::test
{
std::atomic<const char*> vertexShaderOverride { nullptr };
std::atomic<const char*> fragmentShaderOverride { nullptr };

namespace
{
std::mutex holdLock;
std::condition_variable holdChanged;
bool armed = false;
bool holding = false;

void holdIfArmed()
{
    std::unique_lock<std::mutex> guard(holdLock);
    if (! armed)
        return;
    // Cleared at once, so a single hold stops a single set-up. The wait gives up holdLock, which
    // lets setUpHeld and releaseSetUp run meanwhile.
    armed = false;
    holding = true;
    holdChanged.wait_for(guard, std::chrono::minutes(1), [] { return ! holding; });
    holding = false;
}
} // namespace

void holdNextSetUp()
{
    const std::lock_guard<std::mutex> guard(holdLock);
    armed = true;
}

void releaseSetUp()
{
    {
        const std::lock_guard<std::mutex> guard(holdLock);
        // Also cancels a hold that no context has reached yet.
        armed = false;
        holding = false;
    }
    holdChanged.notify_all();
}

bool setUpHeld()
{
    const std::lock_guard<std::mutex> guard(holdLock);
    return holding;
}
} // namespace kirne::test

// Stands in for view/SceneShaders.cpp in the tests.
const char* reso::scene::shaderSource(ShaderStage stage)
{
    const bool vertex = stage == ShaderStage::vertex;
    if (vertex)
        kirne::test::holdIfArmed();
    const char* replaced = vertex ? kirne::test::vertexShaderOverride.load() : kirne::test::fragmentShaderOverride.load();
    if (replaced != nullptr)
        return replaced;
    return vertex ? vertexShaderText : fragmentShaderText;
}
