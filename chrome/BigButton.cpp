/*
 * Draws one button into a Face as three items: a body rectangle, a small square lamp and a
 * caption. The state string picks one of three looks, and except when disabled the Mode's hover
 * and press shift the colours and shadows within it. Each body is fully set up before the lamp is
 * added, because the next append can invalidate the reference.
 */
#include "Widgets.h"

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

std::uint32_t byte (double v)
{
    return static_cast<std::uint32_t> (std::clamp (std::nearbyint (v), 0.0, 255.0));
}

// Each channel moved towards white so that the farthest one moves 13 steps.
std::uint32_t lifted (std::uint32_t base)
{
    int largest = 0;

    for (const int shift : { 16, 8, 0 })
        largest = std::max (largest, 255 - channel (base, shift));

    // For 0xFFBE26 the distances to white are 0, 65 and 217, so v is 13/217, about 0.06, and the
    // result is 0xFFC233. Pure white has no distance left, and the test keeps it from dividing by
    // zero.
    const double v = largest == 0 ? 1.0 : std::clamp (13.0 / largest, 0.0, 1.0);
    std::uint32_t out = 0;

    for (const int shift : { 16, 8, 0 })
    {
        const int c = channel (base, shift);
        out |= byte (c + (255 - c) * v) << shift;
    }

    return out;
}

std::uint32_t darkened (std::uint32_t base)
{
    std::uint32_t out = 0;

    for (const int shift : { 16, 8, 0 })
        out |= byte (channel (base, shift) * 0.87) << shift;

    return out;
}
} // namespace

void bigButton2 (Face& face, const std::string& name, float x, float y, float w, float h, const std::string& label,
                 const std::string& state, bool accent, Mode m)
{
    std::uint32_t textColour = 0xEDE9E1;

    if (state == "on")
    {
        const std::uint32_t base = accent ? 0xFFBE26 : 0xEDE9E1;
        auto& body = face.rect (name + " govde", x, y, w, h, st (base, lifted (base), darkened (base), m), none, 1.0f, 1.0f);
        body.innerShadow = true;
        body.innerDy = 2.0f;
        body.innerRadius = 4.0f;
        body.innerAlpha = 0.35f;
        face.rect (name + " lamba", x + 12.0f, y + h / 2.0f - 4.0f, 8.0f, 8.0f, 0x16171A, none, 1.0f, 1.0f);
        textColour = 0x16171A;
    }
    else if (state == "disabled")
    {
        face.rect (name + " govde", x, y, w, h, 0x1C1D21, 0x2E2F35, 1.0f, 1.0f);
        face.rect (name + " lamba", x + 12.0f, y + h / 2.0f - 4.0f, 8.0f, 8.0f, none, 0x6A6965, 1.0f, 1.0f);
        textColour = 0x6A6965;
    }
    else
    {
        // Any state string other than "on" and "disabled" ends up here, an empty or misspelt one
        // included.
        auto& body = face.rect (name + " govde", x, y, w, h, none, 0x2E2F35, 1.0f, 1.0f);
        body.gradient = true;
        body.gradTop = st (0x2C2D32, 0x393A41, 0x26272C, m);
        body.gradBottom = st (0x1F2024, 0x2C2D33, 0x1B1C1F, m);

        // The drop shadow fades over the first half of the press: its alpha is 0.5 at rest, 0.25
        // at press 0.25 and 0 at 0.5, beyond which the formula would go negative.
        if (m.press < 0.5f)
        {
            body.dropShadow = true;
            body.dropDy = 2.0f;
            body.dropRadius = 6.0f;
            body.dropAlpha = (1.0f - 2.0f * m.press) * 0.5f;
        }

        if (m.press > 0.0f)
        {
            body.innerShadow = true;
            body.innerDy = 2.0f;
            body.innerRadius = 4.0f;
            body.innerAlpha = 0.5f * m.press;
        }

        face.rect (name + " lamba", x + 12.0f, y + h / 2.0f - 4.0f, 8.0f, 8.0f, none,
                   mix (0x8C8A85, 0xEDE9E1, std::max (m.hover, m.press)), 1.0f, 1.0f);
    }

    face.text (name + " yazi", x + 30.0f, y + h / 2.0f - 7.9f, label, 12.0f, textColour, 18.0f, 'L', 1.0f);
}
} // namespace reso::chrome
