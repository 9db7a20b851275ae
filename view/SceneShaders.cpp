/*
 * Picks the GLSL text for a stage; anything but vertex gets the fragment source.
 */
#include "SceneShaderText.h"
#include "SceneShaders.h"

namespace reso::scene
{
const char* shaderSource(ShaderStage stage)
{
    return stage == ShaderStage::vertex ? vertexShaderText : fragmentShaderText;
}
} // namespace reso::scene
