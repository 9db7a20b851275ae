#pragma once

#include "Palette.h"
#include "Widgets.h"

#include <algorithm>
#include <cstdint>

namespace reso::chrome
{
// A control's caption brightens with hover and turns to its accent while pressed.
inline std::uint32_t captionColour (const Mode& m, std::uint32_t accent)
{
    const auto hovered = mix (palette::dim, palette::bright, std::min ((1.0f - m.press) * m.hover, 1.0f));
    return mix (hovered, accent, std::min (m.press, 1.0f));
}
} // namespace reso::chrome
