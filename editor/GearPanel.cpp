/*
 * Lays out, draws and handles the settings popover. rebuild() turns the settings rows into entries
 * with rectangles, and both the hit test and face() read these, so the drawn and the pressed areas
 * agree. Commands leave through callbacks, and closing is only requested through onClose. The
 * entries are a snapshot: the latency and the preset state shown are those of the last rebuild().
 */
#include "GearPanel.h"

#include "DravikPresetMenu.h"
#include "Face.h"
#include "Paint.h"
#include "PluginProcessor.h"
#include "OverlayPassThrough.h"

namespace reso::ui
{
namespace
{
constexpr int kQuickstart = 120;
// Presses compare these two ids with those of the rows from settingsRows(), so they must match
// what it returns.
constexpr int kSaveAs = 1001;
constexpr int kDelete = 1002;
} // namespace

GearPanel::GearPanel (ViziVidudodiv& p) : processor (p)
{
    setTitle ("Settings");
    setWantsKeyboardFocus (true);
    setBounds (0, 0, 1000, 560);
    setVisible (false);
}

void GearPanel::open()
{
    // The rows are current before the first paint, and the panel is visible before it asks for
    // focus, which a hidden component cannot take.
    rebuild();
    setVisible (true);
    toFront (true);
    grabKeyboardFocus();
}

void GearPanel::rebuild()
{
    using Row = dravik::ui::DravikPresetMenu::Row;
    const auto information = "VERSION " + juce::String (KIRNE_VERSION) + " " + juce::String::fromUTF8 ("\xc2\xb7")
                             + " LATENCY " + juce::String (processor.reportedLatency.load()) + " SMP";
    std::vector<Row> own { { 0, "QUICKSTART", kQuickstart, true }, { 2, {}, 0, false }, { 3, information, 0, false } };
    const auto rows = dravik::ui::DravikPresetMenu::settingsRows (processor.isUsingUserPreset (nullptr), std::move (own));

    entries.clear();
    float y = 46.0f;

    for (const auto& row : rows)
    {
        // Separators are 9 units high and other rows 26, so two items and a separator take y from
        // 46 to 107.
        const auto h = row.kind == 2 ? 9.0f : 26.0f;
        entries.push_back ({ row.kind, row.label, row.commandId, row.enabled, { 478.0f, y, 232.0f, h } });
        y += h;
    }

    // Leaves 8 units above the first row and below the last: y = 107 gives a height of 77.
    plate = { 474.0f, 38.0f, 240.0f, y + 8.0f - 38.0f };
    // The old index could now name a different entry or none.
    hovered = -1;
    repaint();
}

// Separators, the information line and disabled items give -1, so they neither light up nor act.
int GearPanel::itemAt (juce::Point<float> p) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == 0 && entries[i].enabled && entries[i].rectangle.contains (p))
            return static_cast<int> (i);

    return -1;
}

bool GearPanel::hitTest (int x, int y)
{
    return ! passesThroughOverlay ({ (float) x, (float) y }) && juce::Component::hitTest (x, y);
}

void GearPanel::mouseMove (const juce::MouseEvent& e)
{
    const auto now = itemAt (e.position);

    if (now != hovered)
    {
        hovered = now;
        repaint();
    }

    setMouseCursor (now >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void GearPanel::mouseExit (const juce::MouseEvent&)
{
    hovered = -1;
    repaint();
}

void GearPanel::mouseDown (const juce::MouseEvent& e)
{
    if (! plate.contains (e.position))
    {
        if (onClose)
            onClose();
        return;
    }

    const auto index = itemAt (e.position);

    if (index < 0)
        return;

    const auto id = entries[static_cast<size_t> (index)].id;
    // Any other id also selects onDelete here; the id check below is what keeps such a row from
    // deleting. The reference avoids copying the callback.
    const auto& action = id == kQuickstart ? onQuickstart : id == kSaveAs ? onSaveAs : onDelete;

    if ((id == kQuickstart || id == kSaveAs || id == kDelete) && action)
        action();
}

bool GearPanel::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    if (onClose)
        onClose();

    return true;
}

chrome::Face GearPanel::face() const
{
    chrome::Face face;
    face.group = "ayarlar";
    auto& box = face.rect ("box", plate.getX(), plate.getY(), plate.getWidth(), plate.getHeight(), 0x1C1D21, 0x2E2F35, 1.0f, 1.0f);
    box.dropShadow = true;
    box.dropDx = 0.0f;
    box.dropDy = 8.0f;
    box.dropRadius = 16.0f;
    box.dropAlpha = 0.55f;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const auto& r = entry.rectangle;

        if (entry.kind == 0)
        {
            // The highlight goes into the list before the label, so the text lies on top; it
            // leaves one unit free above and below.
            if (static_cast<int> (i) == hovered && entry.enabled)
                face.rect ("plaka", r.getX(), r.getY() + 1.0f, r.getWidth(), r.getHeight() - 2.0f, 0x4E4F53);

            face.text ("satir", r.getX() + 28.0f, r.getY() + 6.5f, entry.label.toStdString(), 11.0f,
                       entry.enabled ? 0xEDE9E1 : 0x6A6965, 12.0f, 'L', 1.0f);
        }
        else if (entry.kind == 2)
        {
            // Spans the full plate, not the narrower row, and sits in the middle of the 9 units,
            // with 4 on each side.
            face.rect ("kural", 474.0f, r.getY() + 4.0f, 240.0f, 1.0f, 0x2E2F35);
        }
        else if (entry.kind == 3)
        {
            face.text ("sessiz", r.getX() + 10.0f, r.getY() + 7.0f, entry.label.toStdString(), 9.0f, 0x6A6965, 12.0f, 'L', 1.0f);
        }
    }

    return face;
}

void GearPanel::paint (juce::Graphics& g)
{
    // The list is built afresh for each paint, so a change of state needs only a repaint.
    const auto list = face();
    chrome::paintFace (g, list, 0, list.items.size());
}
} // namespace reso::ui
