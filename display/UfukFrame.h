#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace reso::ufuk
{
// One polyline point in canvas units.
struct Pt
{
    float x = 0.0f;
    float y = 0.0f;
};

// One drawing item. Items are reused from frame to frame: an emitted item sets
// every field its kind uses, the others may hold older values.
struct Item
{
    std::uint8_t kind = 0; // 0 polyline, 1 rectangle, 2 text
    std::vector<Pt> pts;
    std::uint32_t colour = 0x000000;
    float width = 1.0f;
    float alpha = 1.0f;
    float dashOn = 0.0f;
    float dashOff = 0.0f;
    bool dashed = false;
    bool closed = false;
    std::uint32_t fill = 0xFFFFFFFF; // 0xFFFFFFFF: none
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    std::uint32_t outline = 0xFFFFFFFF; // 0xFFFFFFFF: none
    std::string text;
    float size = 9.0f;
    float tracking = 0.0f;
    char align = 'C';
};

constexpr std::uint32_t NO_COLOUR = 0xFFFFFFFF;

// Six layers of items; only the first used items of a layer are valid.
struct Frame
{
    std::array<std::vector<Item>, 6> layers;
    std::array<int, 6> used {};
};
} // namespace reso::ufuk
