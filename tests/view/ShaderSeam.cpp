#include "ShaderSeam.h"

#include "SceneShaderText.h"
#include "SceneShaders.h"

namespace kirne::test
{
std::atomic<const char*> vertexShaderOverride { nullptr };
std::atomic<const char*> fragmentShaderOverride { nullptr };
} // namespace kirne::test

// Stands in for view/SceneShaders.cpp in the tests.
const char* reso::scene::shaderSource(ShaderStage stage)
{
    const bool vertex = stage == ShaderStage::vertex;
    const char* replaced = vertex ? kirne::test::vertexShaderOverride.load() : kirne::test::fragmentShaderOverride.load();
    if (replaced != nullptr)
        return replaced;
    return vertex ? vertexShaderText : fragmentShaderText;
}
