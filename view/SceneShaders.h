#pragma once

namespace reso::scene
{
enum class ShaderStage
{
    vertex,
    fragment
};

// The GLSL 150 source of one stage. Defined in its own file so that a test
// binary can link a replacement that makes set-up fail.
const char* shaderSource(ShaderStage stage);
} // namespace reso::scene
