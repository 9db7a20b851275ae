/*
 * Lays out the preset browser as items appended to a Face: plate, tabs, search field, folder
 * column, preset column with its scroll bar, then the action buttons. Every position is an offset
 * from (px, py), so the plate moves as a whole. Nothing is kept between calls; MenuModel decides
 * what is selected, hovered or scrolled. The order of the calls is the stacking order, which
 * matters most at the foot of the list, where the mask and the bottom rule must cover the rows.
 */
#include "PresetMenu.h"

#include "IconItem.h"
#include "Palette.h"

#include <algorithm>
#include <cstdint>

namespace reso::chrome
{
namespace
{
constexpr std::uint32_t kRowPlate = 0x4E4F53;

// Ten rows fit whole. The eleventh starts at 75 + 10 * 26 = 335 and its plate would end at 360,
// past the bottom rule at 351.
constexpr int kVisibleRows = 11;

// A tab or an action button: label, x from the plate's left, width.
struct Slot
{
    const char* label;
    float x;
    float w;
};
// The position in this table is the index that hoverTab refers to.
constexpr Slot kTabs[] = { { "FACTORY", 12, 96 }, { "USER", 112, 72 } };
// The position here is what hoverButton and pressedButton refer to, and entry 0 is the one
// saveEnabled governs.
constexpr Slot kActions[] = {
    { "SAVE", 12, 90 }, { "SAVE AS", 110, 110 }, { "SET DEFAULT", 228, 140 }, { "IMPORT", 376, 110 }
};

void innerShadow (Item& item, float dy, float radius, float alpha)
{
    item.innerShadow = true;
    item.innerDx = 0;
    item.innerDy = dy;
    item.innerRadius = radius;
    item.innerAlpha = alpha;
}

// A list row: plate when selected or hovered, a dot when selected, then the text.
void row (Face& face, const std::string& name, float px, float py, float plateX, float plateW, float dotX, float textX,
          float top, const std::string& text, bool selected, bool hovered)
{
    // The plate fills 24 of the 26 unit row pitch, leaving a gap of 2 between neighbours. It comes
    // first so that the dot and text lie on top.
    if (selected || hovered)
        face.rect (name + " plaka", px + plateX, py + top + 1, plateW, 24, kRowPlate, none, 1, 1);
    if (selected)
        face.rect (name + " nokta", px + dotX, py + top + 10, 6, 6, palette::saffron, none, 1, 1);
    face.text (name, px + textX, py + top + 5.5f, text, 11, palette::bright, 12, 'L', 1);
}
} // namespace

void presetMenu (Face& face, const MenuModel& model, float px, float py)
{
    face.group = "preset_menu";

    // The shadow fields are set through the returned reference before the next item is appended,
    // since growing the list can move its elements.
    auto& plate = face.rect ("box", px, py, 520, 404, 0x1C1D21, palette::hairline, 1, 1);
    plate.dropShadow = true;
    plate.dropDx = 0;
    plate.dropDy = 8;
    plate.dropRadius = 16;
    plate.dropAlpha = 0.55f;

    for (int i = 0; i < 2; ++i)
    {
        const auto& tab = kTabs[i];
        const std::string label = tab.label;
        // Selection compares the label text while hover compares the index, so a tab name that
        // matches neither label leaves both tabs raised.
        if (label == model.tab)
        {
            auto& body =
                face.rect ("tab " + label + " govde", px + tab.x, py + 10, tab.w, 24, 0x2B2819, palette::saffron, 1.5f, 1);
            innerShadow (body, 1, 3, 0.5f);
            face.text ("tab " + label + " yazi", px + tab.x + tab.w / 2, py + 15.5f, label, 10, palette::saffron, 14, 'C', 1);
        }
        else
        {
            raised (face, "tab " + label, px + tab.x, py + 10, tab.w, 24, label, palette::dim,
                    Mode{ model.hoverTab == i ? 1.0f : 0.0f, 0.0f }, false, false, 10);
        }
    }

    auto& field =
        face.rect ("arama alani", px + 196, py + 10, 312, 24, 0x121315, model.searchFocus ? palette::dim : palette::hairline, 1, 1);
    innerShadow (field, 1, 3, 0.5f);
    iconItem (face, "arama mercek", "lens", px + 205, py + 16, 12, 12, palette::faint);
    if (! model.search.empty())
        face.text ("arama yazi", px + 224, py + 14.5f, model.search, 11, palette::bright, 16, 'L', 1);
    else
        face.text ("arama yer tutucu", px + 224, py + 14.5f, "SEARCH", 11, palette::faint, 16, 'L', 1);

    face.rect ("kural ust", px, py + 44, 520, 1, palette::hairline, none, 1, 1);

    face.label ("klasor baslik", px + 14, py + 53, "FOLDER", palette::dim, 10, 'L');
    const int folderCount = static_cast<int> (model.folders.size());
    for (int j = 0; j < folderCount; ++j)
    {
        const auto& name = model.folders[static_cast<std::size_t> (j)];
        // Both columns start at 75 with a pitch of 26, so their rows line up; the third row sits
        // at 127.
        row (face, "klasor " + name, px, py, 4, 156, 20, 32, 75.0f + 26.0f * static_cast<float> (j), name,
             j == model.selectedFolder, j == model.hoverFolder);
    }
    face.rect ("kural orta", px + 164, py + 45, 1, 306, palette::hairline, none, 1, 1);

    // An out-of-range selection heads the column with the nearest folder.
    const std::string heading =
        folderCount == 0
            ? std::string()
            : model.folders[static_cast<std::size_t> (std::clamp (model.selectedFolder, 0, folderCount - 1))];
    face.label ("preset baslik", px + 179, py + 53, heading, palette::dim, 10, 'L');

    const int count = static_cast<int> (model.presets.size());
    // The status text replaces rows and scroll bar only when there are no presets; otherwise it is
    // ignored.
    if (! model.status.empty() && count == 0)
    {
        face.text ("bos user", px + 197, py + 80.5f, model.status, 11, palette::faint, 12, 'L', 1);
    }
    else
    {
        const int first = std::max (model.scrollRow, 0);
        for (int i = first; i < count && i - first < kVisibleRows; ++i)
        {
            const int d = i - first;
            // The item is named by its place on screen, but selection and hover compare the index
            // in the model. With scrollRow 5 the top row is numbered 1 and shows presets[5].
            row (face, idx ("preset", d + 1), px, py, 169, 339, 185, 197, 75.0f + 26.0f * static_cast<float> (d),
                 model.presets[static_cast<std::size_t> (i)], i == model.selectedPreset, i == model.hoverPreset);
        }

        float handle = 236.0f;
        float offset = 0.0f;
        if (count >= kVisibleRows && ! model.maskList)
        {
            // With 28 presets the handle is 2856 / 28 = 102 long and has 170 units to travel in 28
            // - 10 = 18 steps, so scrollRow 9 puts it at 85 and 18 at the very end. The minimum of
            // 24 takes over above 119 presets. The branch needs at least 11, which keeps the
            // divisor positive.
            handle = std::max (2856.0f / static_cast<float> (count), 24.0f);
            offset = static_cast<float> (first) * (272.0f - handle) / static_cast<float> (count - 10);
        }
        face.rect ("kaydirma iz", px + 514, py + 77, 2, 272, palette::hairline, none, 1, 1);
        face.rect ("kaydirma tutamak", px + 514, py + 77 + offset, 2, handle, palette::faint, none, 1, 1);
        // Painted in the plate's colour over the part of the last row that hangs below 351, so it
        // has to follow the rows.
        if (model.maskList)
            face.rect ("liste maske", px + 165, py + 351, 349, 12, 0x1C1D21, none, 1, 1);
    }

    // Drawn after the mask, which starts at the same y and would cover it.
    face.rect ("kural alt", px, py + 351, 520, 1, palette::hairline, none, 1, 1);

    for (int b = 0; b < 4; ++b)
    {
        const auto& action = kActions[b];
        // Press wins over hover when both name the same button.
        const Mode m = model.pressedButton == b ? Mode{ 0.0f, 1.0f }
                       : model.hoverButton == b ? Mode{ 1.0f, 0.0f }
                                                : Mode{};
        raised (face, std::string ("eylem ") + action.label, px + action.x, py + 364, action.w, 28, action.label,
                palette::bright, m, false, b == 0 && ! model.saveEnabled, 10);
    }
}
} // namespace reso::chrome
