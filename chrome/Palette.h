#pragma once

#include <cstdint>

// The chrome colours several painters share (0xRRGGBB).
namespace reso::chrome::palette
{
inline constexpr std::uint32_t saffron = 0xFFBE26;  // accent: active outlines, primary fills
inline constexpr std::uint32_t bright = 0xEDE9E1;   // bright text and lit controls
inline constexpr std::uint32_t dim = 0x8C8A85;      // dim text
inline constexpr std::uint32_t faint = 0x6A6965;    // faint text, the caption marker, ticks
inline constexpr std::uint32_t hairline = 0x2E2F35; // hairline outlines and separators
} // namespace reso::chrome::palette
