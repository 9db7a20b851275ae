/*
 * Tracks the pointer over the strip's nine controls and eases their hover and press lights towards
 * targets. The mouse handlers set only targets and the dirty flag; tick moves the shown amounts,
 * copies them into the model and asks for a repaint. setState brings in the preset and history
 * state, which also decides whether undo and redo can be hit.
 */
#include "StripPanel.h"

#include "Motion.h"
#include "Paint.h"

#include <cmath>

namespace reso::ui
{
namespace
{
// Hit k is cast to Ctl firstCtl + k, so Hit must list its controls in the same order as Ctl does
// from undo on.
constexpr int firstCtl = (int) chrome::Ctl::undo;

// Eases one amount; true when it moved. Every eased step counts as a kit
// animation step; a jump counts only when it moved visibly.
bool ease (float& amount, float target, float rate, bool jump)
{
    if (amount == target)
        return false;
    const float before = amount;
    // Each step covers a fixed share of what is left, so it would never quite arrive; within 0.004
    // it lands on the target exactly. From 0 to 1 at rate 0.22 the steps go 0.22, 0.39 and so on.
    amount = jump || std::abs (target - amount) < 0.004f ? target : amount + (target - amount) * rate;
    if (! jump || std::abs (amount - before) >= 0.004f)
        ++dravik::ui::motion::detail::counter();
    return true;
}
} // namespace

StripPanel::StripPanel()
{
    setTitle ("Preset and history strip");
    setOpaque (false);
    setBounds (0, 0, 1000, 40);
}

void StripPanel::setState (const juce::String& folder, const juce::String& name, bool undoAvailable, bool redoAvailable,
                           bool slotBActive, bool browserOpen)
{
    // The defaults go in before the comparison, so an empty folder and "FACTORY" count as the same
    // state and cause no repaint.
    const auto f = (folder.isEmpty() ? juce::String ("FACTORY") : folder).toStdString();
    const auto n = (name.isEmpty() ? juce::String ("INIT") : name).toStdString();
    if (f != model.folder || n != model.presetName || undoAvailable != model.canUndo || redoAvailable != model.canRedo
        || slotBActive != model.slotB || browserOpen != model.browserOpen)
        dirty = true;
    model.folder = f;
    model.presetName = n;
    model.canUndo = undoAvailable;
    model.canRedo = redoAvailable;
    model.slotB = slotBActive;
    model.browserOpen = browserOpen;
}

int StripPanel::hitAt (juce::Point<float> p) const
{
    for (int k = 0; k < count; ++k)
    {
        const auto r = chrome::stripHit ((chrome::Ctl) (firstCtl + k));
        // Right and bottom edges are excluded, so a point on a shared border belongs to one
        // control only.
        if (p.x >= r.getX() && p.y >= r.getY() && p.x < r.getRight() && p.y < r.getBottom())
        {
            // An unavailable undo or redo reports no hit, which keeps it from lighting up, showing
            // the hand cursor or firing.
            if (k == undo)
                return model.canUndo ? k : -1;
            if (k == redo)
                return model.canRedo ? k : -1;
            return k;
        }
    }
    return -1;
}

void StripPanel::pointAt (int h)
{
    setMouseCursor (h >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void StripPanel::mouseMove (const juce::MouseEvent& e)
{
    const int h = hitAt (e.position);
    if (h == hovered)
        return;
    if (hovered >= 0 && hovered != pressed)
        hoverTarget[(size_t) hovered] = 0.0f;
    hovered = h;
    if (h >= 0)
        hoverTarget[(size_t) h] = 1.0f;
    pointAt (h);
    dirty = true;
}

void StripPanel::mouseExit (const juce::MouseEvent&)
{
    // During a press the light stays on; mouseUp then settles the hover from where the pointer is.
    if (pressed >= 0 || hovered < 0)
        return;
    hoverTarget[(size_t) hovered] = 0.0f;
    hovered = -1;
    pointAt (-1);
    dirty = true;
}

void StripPanel::mouseDown (const juce::MouseEvent& e)
{
    const int h = hitAt (e.position);
    if (h < 0)
        return;
    // A press can come without a move before it (an overlay just closed under
    // a still pointer): the pressed control becomes the hovered one, so the
    // release clears what the press lit.
    if (hovered >= 0 && hovered != h)
        hoverTarget[(size_t) hovered] = 0.0f;
    hovered = h;
    pressed = h;
    pressTarget[(size_t) h] = 1.0f;
    hoverTarget[(size_t) h] = 1.0f;
    dirty = true;
    // Called last, when the pressed and hovered state is already complete, because the callback
    // can run arbitrary editor code.
    if (onHit)
        onHit ((Hit) h);
}

void StripPanel::mouseUp (const juce::MouseEvent& e)
{
    if (pressed < 0)
        return;
    pressTarget[(size_t) pressed] = 0.0f;
    pressed = -1;
    const int h = hitAt (e.position);
    if (hovered >= 0 && hovered != h)
        hoverTarget[(size_t) hovered] = 0.0f;
    hovered = h;
    if (h >= 0)
        hoverTarget[(size_t) h] = 1.0f;
    pointAt (h);
    dirty = true;
}

bool StripPanel::tick()
{
    const bool jump = dravik::ui::motion::detail::flag().load() || dravik::ui::motion::isStill (*this);
    bool moved = false;
    for (size_t k = 0; k < (size_t) count; ++k)
    {
        // ease stands left of the || so that it runs for every control even after one has moved.
        moved = ease (hover[k], hoverTarget[k], 0.22f, jump) || moved;
        moved = ease (press[k], pressTarget[k], 0.35f, jump) || moved;
    }
    if (! dirty && (jump || ! moved))
        return false;

    dirty = false;
    for (size_t k = 0; k < (size_t) count; ++k)
        model.hot[(size_t) firstCtl + k].mode = { hover[k], press[k] };
    repaint();
    return true;
}

void StripPanel::paint (juce::Graphics& g)
{
    chrome::Face face;
    face.group = "root";
    chrome::topStrip (face, model);
    chrome::paintFace (g, face, 0, face.items.size());
}
} // namespace reso::ui
