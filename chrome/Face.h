#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reso::chrome
{
// The colour value that switches a fill or an outline off.
inline constexpr std::uint32_t none = 0xFFFFFFFFu;

// A coloured stretch of a text: glyphs [start, end).
struct Seg
{
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::uint32_t colour = 0;
};

struct P2
{
    float x = 0.0f;
    float y = 0.0f;
};

// One draw-list entry. `name` and `group` only identify it; painting ignores them.
struct Item
{
    std::uint8_t kind = 0; // 0 rectangle, 1 text, 2 polyline, 3 icon
    std::string name;
    std::string group;
    std::string icon;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    std::uint32_t fill = none;
    std::uint32_t stroke = none;
    float strokeWidth = 1.0f;
    float opacity = 1.0f;
    bool gradient = false;
    std::uint32_t gradTop = 0, gradBottom = 0;
    bool dropShadow = false;
    bool innerShadow = false;
    float dropDx = 0.0f, dropDy = 0.0f, dropRadius = 0.0f, dropAlpha = 0.0f;
    float innerDx = 0.0f, innerDy = 0.0f, innerRadius = 0.0f, innerAlpha = 0.0f;
    std::string text;
    float size = 10.0f;
    float tracking = 14.0f;
    char align = 'L';
    std::uint32_t colour = 0x8C8A85;
    std::vector<Seg> runs;
    bool bold = false;
    std::vector<P2> points;
    bool closed = false;
};

// `s`, a blank and the decimal digits of `i`: unique names for repeated items.
std::string idx (const std::string& s, int i);

// A coordinate kept to two decimals, halves away from zero, computed in double.
float round2 (double v);

// An immediate-mode draw list in canvas units, rebuilt for every paint.
// The Item& the appenders return is valid only until the next append.
struct Face
{
    std::vector<Item> items;
    std::string group = "root";

    Item& rect (const std::string& name, float x, float y, float w, float h,
                std::uint32_t fill = none, std::uint32_t stroke = none, float strokeWidth = 1.0f, float opacity = 1.0f);

    Item& text (const std::string& name, float x, float y, const std::string& text, float size = 10.0f,
                std::uint32_t colour = 0x8C8A85, float tracking = 14.0f, char align = 'L', float opacity = 1.0f);

    Item& line (const std::string& name, std::vector<P2> points, std::uint32_t colour = 0x8C8A85, float width = 1.0f,
                float opacity = 1.0f, bool closed = false, std::uint32_t fill = none);

    // A caption: "// caption" when not left-aligned, else a faint "//" marker and the caption after it.
    void label (const std::string& name, float x, float y, const std::string& caption, std::uint32_t colour, float size, char align);

private:
    Item& append (std::uint8_t kind, const std::string& name);
};
} // namespace reso::chrome
