#pragma once

namespace reso::scene
{
// Canvas units to clip space through uXform (x, y scale, then x, y offset).
inline constexpr const char* vertexShaderText = R"(#version 150
in vec2 aPos;
in vec4 aCol;
in vec2 aCov;
uniform vec4 uXform;
out vec4 vCol;
out vec2 vCov;
void main()
{
    gl_Position = vec4(aPos.x * uXform.x + uXform.z, aPos.y * uXform.y + uXform.w, 0.0, 1.0);
    vCol = aCol;
    vCov = aCov;
}
)";

// Analytic coverage: a stroke (vCov.y >= 0) takes the overlap of a one-pixel box
// with the stroke; a fill fringe or solid vertex ramps over one pixel. uPx is
// device pixels per canvas unit. Straight alpha out.
inline constexpr const char* fragmentShaderText = R"(#version 150
in vec4 vCol;
in vec2 vCov;
uniform float uPx;
out vec4 outColour;
void main()
{
    float coverage;
    if (vCov.y >= 0.0)
    {
        float d = abs(vCov.x) * uPx;
        float h = vCov.y * uPx;
        coverage = clamp(min(d + 0.5, h) - max(d - 0.5, -h), 0.0, 1.0);
    }
    else
    {
        coverage = clamp(vCov.x * uPx + 0.5, 0.0, 1.0);
    }
    outColour = vec4(vCol.rgb, vCol.a * coverage);
}
)";
} // namespace reso::scene
