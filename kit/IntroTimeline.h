#pragma once

#include <array>

namespace dravik::ui::intro
{
// The intro's values at one moment; defaults are the finished state.
struct Frame
{
    double progress = 1.25;
    float ellipseReveal = 1.0f;
    float early = 1.0f;
    float middle = 1.0f;
    float heroAlpha = 1.0f;
    float heroScale = 1.0f;
    float heroFade = 1.0f;
    float late = 1.0f;
    int panelCount = 0;
    int staggerCount = 0;
    std::array<float, 6> panels { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    std::array<float, 8> stagger { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
};

// Cubic Bézier easings through (0, 0) and (1, 1), for u in 0 … 1.
float easeOut (float u);
float easeInOut (float u);

Frame at (double t, int panelCount, int staggerCount);
float heroScale (double t);
} // namespace dravik::ui::intro
