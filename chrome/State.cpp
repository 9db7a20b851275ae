/*
 * Blends 0xRRGGBB colours channel by channel, and st chains two such blends for a control's hover
 * and press.
 */
#include "State.h"

#include <algorithm>
#include <cmath>

namespace reso::chrome
{
namespace
{
int channel (std::uint32_t rgb, int shift)
{
    return static_cast<int> ((rgb >> shift) & 0xFFu);
}

std::uint32_t byte (float v)
{
    return static_cast<std::uint32_t> (std::clamp (std::nearbyint (v), 0.0f, 255.0f));
}
} // namespace

std::uint32_t mix (std::uint32_t a, std::uint32_t b, float t)
{
    // NaN fails the comparison and counts as 0.
    t = t > 0.0f ? std::min (t, 1.0f) : 0.0f;
    std::uint32_t out = 0;

    for (const int shift : { 16, 8, 0 })
    {
        const auto from = static_cast<float> (channel (a, shift));
        const auto to = static_cast<float> (channel (b, shift));
        // Halfway from 0x00 to 0xFF is 127.5, stored as 128.
        out |= byte (from + (to - from) * t) << shift;
    }

    return out;
}

std::uint32_t st (std::uint32_t base, std::uint32_t hoverColour, std::uint32_t pressColour, Mode m)
{
    // Press also drives this step, but a full press ends exactly on pressColour.
    auto v = mix (base, hoverColour, std::max (m.hover, m.press));

    if (m.press > 0.0f)
        v = mix (v, pressColour, std::min (m.press, 1.0f));

    return v;
}
} // namespace reso::chrome
