#pragma once

#include <cstdint>

namespace reso::chrome
{
// How hovered and how pressed a control is, each eased by the panel over 0…1.
struct Mode
{
    float hover = 0.0f;
    float press = 0.0f;
};

// The interaction state of one cell of a segmented selector; the others rest.
struct Hot
{
    Mode mode;
    int index = -1;
};

// Per channel a + (b − a)·t with t clamped to 0…1, rounded half to even, clamped to 0…255.
std::uint32_t mix (std::uint32_t a, std::uint32_t b, float t);

// Towards the hover colour by the larger of hover and press, then towards the press colour by the press.
std::uint32_t st (std::uint32_t base, std::uint32_t hoverColour, std::uint32_t pressColour, Mode m);
} // namespace reso::chrome
