#pragma once

#include <cstddef>

namespace dravik::ui::font
{
// Whether the bytes look like a complete single-font sfnt file (TrueType or
// CFF outlines) whose table directory lies inside the data. Checked before the
// bytes reach the platform's font loader, which may not survive garbage.
bool isFontData (const void* data, std::size_t size);
} // namespace dravik::ui::font
