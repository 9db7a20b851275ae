/*
 * Appends a row of equal cells, of which one can be selected, inside a shared box. The box comes
 * first, then for each cell its background, divider and label, so later parts lie on top. Hover
 * and press affect just the cell that hot.index names.
 */
#include "Widgets.h"

#include <algorithm>

namespace reso::chrome
{
namespace
{
void sink (Item& cell, Mode m)
{
    if (m.press > 0.0f)
    {
        cell.innerShadow = true;
        cell.innerDy = 1.0f;
        cell.innerRadius = 4.0f;
        cell.innerAlpha = 0.6f * m.press;
    }
}
} // namespace

void segmented2 (Face& face, const std::string& name, float x, float y, float w, const std::vector<std::string>& labels,
                 int selected, float h, bool enabled, const Hot& hot)
{
    face.rect (name + " kutu", x, y, w, h, 0x141517, 0x2E2F35, 1.0f, 1.0f);

    // Leaves the empty box standing and avoids dividing by zero below.
    if (labels.empty())
        return;

    // A width of 164 with 3 labels gives cells of about 54.67.
    const float cw = w / static_cast<float> (labels.size());

    for (int i = 0; i < static_cast<int> (labels.size()); ++i)
    {
        const float cx = x + static_cast<float> (i) * cw;
        const Mode cellMode = i == hot.index ? hot.mode : Mode {};
        const bool isSelected = i == selected;

        if (isSelected)
        {
            // Inset by one unit so that the box outline stays visible around it.
            auto& cell = face.rect (name + " secili", cx + 1.0f, y + 1.0f, cw - 2.0f, h - 2.0f, none, none, 1.0f, 1.0f);
            cell.gradient = true;
            cell.gradTop = st (0x303137, 0x3D3E46, 0x2A2B30, cellMode);
            cell.gradBottom = st (0x2A2B30, 0x37383F, 0x25252A, cellMode);
            sink (cell, cellMode);
            face.rect (name + " secili ust", cx + 1.0f, y + 1.0f, cw - 2.0f, 1.0f, enabled ? 0xEDE9E1 : 0x8C8A85, none, 1.0f, 0.55f);
        }
        else if (cellMode.hover > 0.0f || cellMode.press > 0.0f)
        {
            // Starts from the box's own colour, so a cell at rest needs no item and the hover
            // grows out of the background.
            auto& cell = face.rect (idx (name + " hucre", i), cx + 1.0f, y + 1.0f, cw - 2.0f, h - 2.0f,
                                    st (0x141517, 0x212226, 0x1D1E21, cellMode), none, 1.0f, 1.0f);
            sink (cell, cellMode);
        }

        // Sits on the cell's left edge; skipping cell 0 gives one divider fewer than cells.
        if (i > 0)
            face.rect (idx (name + " ayrac", i), cx, y + 5.0f, 1.0f, h - 10.0f, 0x2E2F35, none, 1.0f, 1.0f);

        // When disabled, the label ignores hover and press.
        const std::uint32_t colour = enabled ? (isSelected ? 0xEDE9E1 : mix (0x6A6965, 0x8C8A85, std::max (cellMode.hover, cellMode.press)))
                                             : (isSelected ? 0x8C8A85 : 0x6A6965);
        const auto& label = labels[static_cast<size_t> (i)];
        face.text (name + " " + label, cx + cw / 2.0f, y + h / 2.0f - 6.6f, label, 9.0f, colour, 12.0f, 'C', 1.0f);
    }
}
} // namespace reso::chrome
