#pragma once

#include "Face.h"

#include <cstdint>
#include <string>

namespace reso::chrome
{
// Appends an icon item (the Face has no appender of its own for icons).
inline Item& iconItem (Face& face, const std::string& name, const std::string& icon, float x, float y, float w, float h,
                       std::uint32_t colour)
{
    auto& item = face.items.emplace_back();
    item.kind = 3;
    item.name = name;
    item.group = face.group;
    item.icon = icon;
    item.x = round2 (x);
    item.y = round2 (y);
    item.w = round2 (w);
    item.h = round2 (h);
    item.colour = colour;
    return item;
}
} // namespace reso::chrome
