/*
 * Appends a push button to a Face as a body, an optional light line under its top edge and a
 * centred label. The Mode values blend continuously between rest, hover and press, and the label
 * goes last so that it stays on top.
 */
#include "Widgets.h"

#include <algorithm>

namespace reso::chrome
{
void raised (Face& face, const std::string& name, float x, float y, float w, float h, const std::string& label,
             std::uint32_t colour, Mode m, bool active, bool disabled, float size)
{
    const float labelX = x + w / 2.0f;
    const float labelY = y + h / 2.0f - 6.5f;

    // A disabled button is flat and ignores both the mode and active.
    if (disabled)
    {
        face.rect (name + " govde", x, y, w, h, 0x1C1D21, 0x2E2F35, 1.0f, 1.0f);
        face.text (name + " yazi", labelX, labelY, label, size, 0x6A6965, 14.0f, 'C', 1.0f);
        return;
    }

    auto& body = face.rect (name + " govde", x, y, w, h, none, active ? 0xFFBE26 : 0x000000, 1.0f, 1.0f);
    body.gradient = true;
    body.gradTop = st (0x2A2B30, 0x37383F, 0x25252A, m);
    body.gradBottom = st (0x1F2024, 0x2C2D33, 0x1B1C1F, m);

    // Pressing swaps the lift of the drop shadow for a sunken inner shadow.
    if (m.press < 0.5f)
    {
        body.dropShadow = true;
        body.dropDy = 1.0f;
        body.dropRadius = 4.0f;
        // Fades out over the first half of the press: 0.25 leaves 0.5 * 0.5 = 0.25, and 0.5 leaves
        // nothing.
        body.dropAlpha = (1.0f - 2.0f * m.press) * 0.5f;
    }

    if (m.press > 0.0f)
    {
        body.innerShadow = true;
        body.innerDy = 1.0f;
        body.innerRadius = 4.0f;
        body.innerAlpha = 0.6f * m.press;
    }

    // An active button has no light line, as its outline is already bright.
    if (! active && m.press < 0.5f)
    {
        auto& light = face.rect (name + " kenar isik", x + 1.0f, y + 1.0f, 0.0f, 1.0f, 0xFFFFFF, none, 1.0f,
                                 (1.0f - 2.0f * m.press) * 0.05f);
        light.w = round2 (static_cast<double> (w) - 2.0);
    }

    face.text (name + " yazi", labelX, labelY, label, size, mix (colour, 0xEDE9E1, std::max (m.hover, m.press)), 14.0f, 'C', 1.0f);
}
} // namespace reso::chrome
