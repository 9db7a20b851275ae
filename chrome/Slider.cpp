/*
 * Appends a horizontal slider to a Face: track, filled part, ticks, halos and thumb, in stacking
 * order. y is the centre line of the track, and value is the fraction of w that is filled. Finite
 * values are not clamped, so callers keep them within 0 to 1.
 */
#include "Widgets.h"

#include <algorithm>
#include <cmath>

namespace reso::chrome
{
void slider2 (Face& face, const std::string& name, float x, float y, float w, double value, bool primary, bool enabled,
              int ticks, float thumbH, Mode m, std::uint32_t accent)
{
    // A host can hand over a NaN normalised value; it must not reach the rasteriser.
    if (! std::isfinite (value))
        value = 0.0;

    const float th = primary ? 3.0f : 2.0f;
    // A thumbH of 0 or less selects the default for the slider's kind.
    const float tb = thumbH > 0.0f ? thumbH : (primary ? 22.0f : 14.0f);
    const float t = std::max (m.hover, m.press);

    face.rect (name + " iz", x, y - th / 2.0f, w, th, mix (0x0D0E10, 0x1A1B1F, t), none, 1.0f, 1.0f);

    const std::uint32_t fill = ! enabled ? 0x3A3B40 : primary ? 0xFFBE26 : mix (0x8C8A85, 0xEDE9E1, m.press);
    auto& filled = face.rect (name + " dolgu", x, y - th / 2.0f, 0.0f, th, fill, none, 1.0f, 1.0f);
    // A value of 0.42 on a width of 228 fills 95.76.
    filled.w = round2 (value * static_cast<double> (w));

    for (int i = 0; i < ticks; ++i)
    {
        // A single tick has no spacing to divide; it sits at the start.
        const float offset = ticks > 1 ? static_cast<float> (i) * w / static_cast<float> (ticks - 1) : 0.0f;
        // The half unit centres the tick on its offset, and every fifth one is longer, starting
        // with the first.
        face.rect (idx (name + " tik", i), x + offset - 0.5f, y + 8.0f, 1.0f, i % 5 == 0 ? 4.0f : 2.0f, 0x6A6965, none, 1.0f, 1.0f);
    }

    // The same product as the fill width, so the thumb is centred on the end of the fill.
    const auto xt = static_cast<float> (static_cast<double> (x) + value * static_cast<double> (w));

    // The hover halo gives way to the press halo: hover 1 with press 0.25 leaves 0.14 * 0.75 =
    // 0.105.
    if ((1.0f - m.press) * m.hover > 0.0f)
        face.rect (name + " kapak hale", xt - th / 2.0f - 3.0f, y - tb / 2.0f - 3.0f, th + 6.0f, tb + 6.0f,
                   0xEDE9E1, none, 1.0f, 0.14f * (1.0f - m.press) * m.hover);

    if (m.press > 0.0f)
        face.rect (name + " kapak hale", xt - th / 2.0f - 4.0f, y - tb / 2.0f - 4.0f, th + 8.0f, tb + 8.0f,
                   accent, none, 1.0f, 0.3f * m.press);

    auto& thumb = face.rect (name + " kapak", xt - th / 2.0f, y - tb / 2.0f, th, tb, enabled ? 0xEDE9E1 : 0x8C8A85, none, 1.0f, 1.0f);
    thumb.dropShadow = true;
    thumb.dropDy = 1.0f;
    thumb.dropRadius = 3.0f;
    thumb.dropAlpha = 0.6f;
}
} // namespace reso::chrome
