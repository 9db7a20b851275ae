/*
 * Builds the draw list: rect, text and line each append one Item of their kind, fill in the fields
 * that kind needs and return it for further changes. Positions and sizes are rounded to two
 * decimals on the way in, while stroke widths, text sizes and opacities are kept as given. Items
 * stay in call order.
 */
#include "Face.h"

#include <cmath>
#include <utility>

namespace reso::chrome
{
std::string idx (const std::string& s, int i)
{
    return s + " " + std::to_string (i);
}

float round2 (double v)
{
    // For example, 0.125 becomes 0.13 and -0.125 becomes -0.13.
    return static_cast<float> (std::round (v * 100.0) / 100.0);
}

Item& Face::append (std::uint8_t kind, const std::string& name)
{
    auto& item = items.emplace_back();
    item.kind = kind;
    item.name = name;
    // The group is copied at this moment, so changing it later affects only items appended
    // afterwards.
    item.group = group;
    return item;
}

Item& Face::rect (const std::string& name, float x, float y, float w, float h,
                  std::uint32_t fill, std::uint32_t stroke, float strokeWidth, float opacity)
{
    auto& item = append (0, name);
    item.x = round2 (x);
    item.y = round2 (y);
    item.w = round2 (w);
    item.h = round2 (h);
    item.fill = fill;
    item.stroke = stroke;
    item.strokeWidth = strokeWidth;
    item.opacity = opacity;
    return item;
}

Item& Face::text (const std::string& name, float x, float y, const std::string& text, float size,
                  std::uint32_t colour, float tracking, char align, float opacity)
{
    auto& item = append (1, name);
    item.x = round2 (x);
    item.y = round2 (y);
    item.text = text;
    item.size = size;
    item.colour = colour;
    item.tracking = tracking;
    item.align = align;
    item.opacity = opacity;
    return item;
}

Item& Face::line (const std::string& name, std::vector<P2> points, std::uint32_t colour, float width,
                  float opacity, bool closed, std::uint32_t fill)
{
    for (auto& p : points)
        p = { round2 (p.x), round2 (p.y) };

    auto& item = append (2, name);
    item.points = std::move (points);
    item.colour = colour;
    item.strokeWidth = width;
    item.opacity = opacity;
    item.closed = closed;
    item.fill = fill;
    return item;
}

void Face::label (const std::string& name, float x, float y, const std::string& caption, std::uint32_t colour, float size, char align)
{
    // Centred or right-aligned captions stay one string, so the alignment covers the marker and
    // the words together.
    if (align != 'L')
    {
        text (name, x, y, "// " + caption, size, colour, 14.0f, align, 1.0f);
        return;
    }

    text (name + " //", x, y, "//", size, 0x6A6965, 14.0f, 'L', 1.0f);
    // The marker's two glyphs and a gap, in single precision.
    const float captionX = x + ((0.6f * size) * 2.0f) * 1.14f + 6.0f;
    // At size 10 the caption starts 6 × 2 × 1.14 + 6 = 19.68 units right of x.
    text (name, captionX, y, caption, size, colour, 14.0f, 'L', 1.0f);
}
} // namespace reso::chrome
