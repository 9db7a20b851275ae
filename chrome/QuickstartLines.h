#pragma once

#include <array>

namespace reso::chrome
{
// The quickstart card's body, one line each.
inline constexpr std::array<const char*, 3> kQuickstartLines {
    "The front ridge is your sound now; the past recedes behind it.",
    "Each saffron needle is a resonance KIRNE is cutting, in dB.",
    "Set DEPTH, shape SENSITIVITY, press DELTA to hear what goes."
};
} // namespace reso::chrome
