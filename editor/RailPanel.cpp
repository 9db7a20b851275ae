/*
 * Runs the right-hand column of controls, reading parameters into a paint model and turning mouse
 * input into parameter writes. tick() eases the hover and press levels, compares each parameter
 * with its last reading and, on a change, rebuilds the model and repaints; the mouse handlers set
 * targets and mark the panel dirty for it. A slider drag runs through SliderDrag from mouseDown to
 * mouseUp, with dragCtl naming the held control, while clicks, resets and wheel steps are one
 * complete gesture each. Hit areas are in canvas units, so event positions get the panel's origin
 * added before they are tested.
 */
#include "RailPanel.h"

#include "DepthCurves.h"
#include "Easing.h"
#include "Motion.h"
#include "Paint.h"
#include "PluginProcessor.h"

#include <cmath>
#include <cstdio>

namespace reso::ui
{
namespace
{
using chrome::Ctl;

// Indexed by Ctl: the constructor casts each position to a Ctl, so this order and the enum's must
// change together.
constexpr std::array<const char*, 12> kParamIds { "depth", "sharpness", "selectivity", "attack", "release", "mix",
                                                  "trim", "mode", "stereo", "quality", "delta", "bypass" };

// Relies on the sliders being the enum values from 0 to trim. The -1 that stands for no control
// gives false, so callers can pass dragCtl or a missed hit unchecked.
bool isSlider (int ctl)
{
    return ctl >= 0 && ctl <= static_cast<int> (Ctl::trim);
}

// 0 means the control is not divided, which holds for the sliders and for delta and bypass;
// hitTest then reports cell -1.
int cellsOf (int ctl)
{
    if (ctl == static_cast<int> (Ctl::mode))
        return static_cast<int> (chrome::kSelectorCells[1]);
    if (ctl == static_cast<int> (Ctl::stereo) || ctl == static_cast<int> (Ctl::quality))
        return static_cast<int> (chrome::kSelectorCells[0]);
    return 0;
}

std::string tenths (double v)
{
    char buffer[24];
    std::snprintf (buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

std::string msText (double ms)
{
    char buffer[24];
    // The decimal is dropped from 10 ms up, and below that when the value lies within 0.05 of a
    // whole number: 3.2 reads "3.2 MS", while 9.97 reads "10 MS" rather than "10.0 MS".
    const bool whole = ms >= 10.0 || std::abs (ms - std::round (ms)) <= 0.05;
    std::snprintf (buffer, sizeof buffer, whole ? "%.0f MS" : "%.1f MS", ms);
    return buffer;
}
} // namespace

RailPanel::RailPanel (ViziVidudodiv& p) : processor (p)
{
    for (size_t k = 0; k < controls.size(); ++k)
    {
        controls[k].ctl = static_cast<Ctl> (k);
        controls[k].parameter = processor.apvts.getParameter (kParamIds[k]);
    }

    // Normalised values lie in 0 to 1, so -1 makes the first tick() see each parameter as changed.
    lastValues.fill (-1.0f);

    auto ownEntry = [this] (Ctl ctl, const juce::String& label, float end)
    {
        EntryParam entry;
        entry.parameter = &param (ctl);
        entry.label = label;
        entry.range = juce::NormalisableRange<float> (0.0f, end);
        entry.owner = this;
        return entry;
    };

    entries[0] = ownEntry (Ctl::depth, "dB", 8.29f);
    entries[0].toNormalised = [this] (float db) { return depthToNormalised (db); };
    entries[0].displayText = [this] { return juce::String (model.depthText) + " dB"; };

    for (auto ctl : { Ctl::sharpness, Ctl::selectivity })
    {
        auto& entry = entries[static_cast<size_t> (ctl)];
        entry = ownEntry (ctl, {}, 10.0f);
        auto* parameter = entry.parameter;
        entry.toNormalised = [parameter] (float v) { return parameter->convertTo0to1 (v / 10.0f); };
        entry.displayText = [this, ctl] { return juce::String (tenths (plain (ctl) * 10.0)); };
    }

    entries[3] = plainEntry (&param (Ctl::attack), "ms", *this);
    entries[4] = plainEntry (&param (Ctl::release), "ms", *this);
    entries[5] = plainEntry (&param (Ctl::mix), "%", *this);
    entries[6] = plainEntry (&param (Ctl::trim), "dB", *this);

    model.mixTrimColour = 0xE8E9EC;
    setTitle ("Controls");
    setBounds (724, 48, 264, 500);
    setOpaque (false);
    refreshModel();
}

// The editor can close in the middle of a drag; the host and the undo history
// must still see the gesture end.
RailPanel::~RailPanel()
{
    // Only a slider can have a gesture open here: selectors and toggles set dragCtl too, but
    // writeGesture has already ended theirs.
    if (isSlider (dragCtl))
        drag.release (param (static_cast<Ctl> (dragCtl)));
}

// Dereferences unchecked. getParameter returns null for an unknown ID, so each entry of kParamIds
// must exist in the processor's apvts.
juce::RangedAudioParameter& RailPanel::param (Ctl ctl) const
{
    return *controls[static_cast<size_t> (ctl)].parameter;
}

float RailPanel::plain (Ctl ctl) const
{
    auto& p = param (ctl);
    return p.convertFrom0to1 (p.getValue());
}

double RailPanel::depthDbAt (double depth) const
{
    const auto& table = plain (Ctl::mode) > 0.5f ? depthcurve::kHardDb : depthcurve::kSoftDb;
    return depthcurve::cutDb (table, depth);
}

// Inverts depthDbAt by bisection, which needs the cut to grow with depth. A cut at or beyond the
// table's last value gives full depth. Otherwise each round halves the interval: if db exceeds the
// cut at 0.5, the search goes on between 0.5 and 1.
float RailPanel::depthToNormalised (float db) const
{
    const auto& table = plain (Ctl::mode) > 0.5f ? depthcurve::kHardDb : depthcurve::kSoftDb;
    double depth = 1.0;

    if (db < table.back())
    {
        double lo = 0.0, hi = 1.0;

        for (int i = 0; i < 48; ++i)
        {
            const auto m = 0.5 * (lo + hi);
            (db > depthcurve::cutDb (table, m) ? lo : hi) = m;
        }

        depth = 0.5 * (lo + hi);
    }

    return param (Ctl::depth).convertTo0to1 (static_cast<float> (depth));
}

// Returns a cut in dB, the unit depthToNormalised takes. The sign is dropped, so -3 and 3 ask for
// the same cut. A percentage is a share of depth, not of dB: 50 % gives the curve's cut at depth
// 0.5, and 120 % is held at 1. Failed reads and other units return empty.
std::optional<double> RailPanel::parseDepth (const juce::String& text) const
{
    using Entry = dravik::ui::DravikValueEntry;
    const auto typed = Entry::read (text);

    if (! typed.ok)
        return {};

    if (typed.unit == Entry::none || typed.unit == Entry::decibels)
        return std::abs (typed.value);

    if (typed.unit == Entry::percent)
        return depthDbAt (juce::jlimit (0.0, 1.0, typed.value / 100.0));

    return {};
}

void RailPanel::refreshModel()
{
    char buffer[24];
    const auto depth = juce::jlimit (0.0f, 1.0f, plain (Ctl::depth));
    model.depthDb = depthDbAt (depth);

    // From 0.05 up, one decimal shows at least 0.1; a smaller cut would print as "-0.0".
    if (model.depthDb >= 0.05)
    {
        std::snprintf (buffer, sizeof buffer, "-%.1f", model.depthDb);
        model.depthText = buffer;
    }
    else
    {
        model.depthText = "0.0";
    }

    model.depth = param (Ctl::depth).getValue();
    model.sharpnessText = tenths (plain (Ctl::sharpness) * 10.0);
    model.sharpness = param (Ctl::sharpness).getValue();
    model.selectivityText = tenths (plain (Ctl::selectivity) * 10.0);
    model.selectivity = param (Ctl::selectivity).getValue();
    model.attackText = msText (plain (Ctl::attack));
    model.attack = param (Ctl::attack).getValue();
    model.releaseText = msText (plain (Ctl::release));
    model.release = param (Ctl::release).getValue();

    // Ties to even, as the default rounding mode does.
    std::snprintf (buffer, sizeof buffer, "%d %%", static_cast<int> (std::nearbyint (plain (Ctl::mix) * 100.0)));
    model.mixText = buffer;
    model.mix = param (Ctl::mix).getValue();

    const auto trim = plain (Ctl::trim);

    // Keeps the forced sign off a value that rounds to zero, which would read "+0.0" or "-0.0".
    if (std::abs (trim) < 0.05f)
    {
        model.trimText = "0.0 DB";
    }
    else
    {
        std::snprintf (buffer, sizeof buffer, "%+.1f DB", static_cast<double> (trim));
        model.trimText = buffer;
    }

    model.trim = param (Ctl::trim).getValue();
    model.modeCell = plain (Ctl::mode) > 0.5f ? 1 : 0;
    const auto stereo = juce::jlimit (0, 2, juce::roundToInt (plain (Ctl::stereo)));
    // Used here from parameter value to cell and in mouseDown from cell to value, so the table has
    // to be its own inverse.
    model.stereoCell = chrome::kStereoParamOfCell[static_cast<size_t> (stereo)];
    model.qualityCell = juce::jlimit (0, 2, juce::roundToInt (plain (Ctl::quality)));
    model.delta = param (Ctl::delta).getValue() > 0.5f;
    model.bypass = param (Ctl::bypass).getValue() > 0.5f;

    for (size_t k = 0; k < controls.size(); ++k)
    {
        auto& hot = model.hot[k];
        hot.mode = { controls[k].hover, controls[k].press };
        hot.index = hoverCtl == static_cast<int> (k) ? hoverCell : -1;
    }
}

bool RailPanel::tick()
{
    const bool still = dravik::ui::motion::detail::flag().load() || dravik::ui::motion::isStill (*this);
    bool changed = false;

    for (auto& c : controls)
    {
        // The call stands left of the ||, so it runs even when changed is already true. The other
        // way round, short-circuiting would skip the easing of every control after the first that
        // moved.
        changed = easeToward (c.hover, c.hoverTarget, 0.22f, still) || changed;
        changed = easeToward (c.press, c.pressTarget, 0.35f, still) || changed;
    }

    for (size_t k = 0; k < controls.size(); ++k)
    {
        const auto value = controls[k].parameter->getValue();

        if (value != lastValues[k])
        {
            lastValues[k] = value;
            changed = true;
        }
    }

    // dirty covers what neither loop sees, such as the pointer moving between two cells of the
    // same selector.
    if (! changed && ! dirty)
        return false;

    dirty = false;
    refreshModel();
    repaint();
    return true;
}

RailPanel::Hit RailPanel::hitTest (juce::Point<float> p) const
{
    for (int k = 0; k < 12; ++k)
    {
        const auto r = chrome::railHit (static_cast<Ctl> (k));

        if (! r.contains (p))
            continue;

        const auto n = cellsOf (k);

        if (n == 0)
            return { k, -1 };

        // With three cells in a row 240 wide, an offset of 200 gives 200 / 80 = 2.5 and so cell 2.
        // The clamp keeps a quotient rounded up at the right edge from naming a cell past the
        // last.
        const auto cell = static_cast<int> (std::floor ((p.x - r.getX()) / (r.getWidth() / static_cast<float> (n))));
        return { k, juce::jlimit (0, n - 1, cell) };
    }

    return {};
}

void RailPanel::setHover (int ctl, int cell)
{
    if (ctl == hoverCtl && cell == hoverCell)
        return;

    if (hoverCtl >= 0 && hoverCtl != dragCtl)
        controls[static_cast<size_t> (hoverCtl)].hoverTarget = 0.0f;

    hoverCtl = ctl;
    hoverCell = cell;

    if (ctl < 0)
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
    }
    else if (ctl == static_cast<int> (Ctl::delta))
    {
        setMouseCursor (juce::MouseCursor::PointingHandCursor);

        if (param (Ctl::bypass).getValue() <= 0.5f)
            controls[static_cast<size_t> (ctl)].hoverTarget = 1.0f;
    }
    else
    {
        controls[static_cast<size_t> (ctl)].hoverTarget = 1.0f;
        setMouseCursor (isSlider (ctl) ? juce::MouseCursor::LeftRightResizeCursor
                                       : juce::MouseCursor::PointingHandCursor);
    }

    dirty = true;
}

void RailPanel::mouseMove (const juce::MouseEvent& e)
{
    const auto hit = hitTest (e.position + juce::Point<float> (originX, originY));
    setHover (hit.ctl, hit.cell);
}

void RailPanel::mouseExit (const juce::MouseEvent&)
{
    // During a drag the pointer may leave the panel; mouseUp then sets the hover from the place of
    // release.
    if (dragCtl >= 0 || hoverCtl < 0)
        return;

    controls[static_cast<size_t> (hoverCtl)].hoverTarget = 0.0f;
    hoverCtl = hoverCell = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    dirty = true;
}

void RailPanel::write (int ctl, float normalised)
{
    controls[static_cast<size_t> (ctl)].parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
}

// Wraps a single write in its own gesture, so the host sees a complete edit. write() clamps, so a
// wheel step may go beyond either end.
void RailPanel::writeGesture (int ctl, float normalised)
{
    auto* p = controls[static_cast<size_t> (ctl)].parameter;
    p->beginChangeGesture();
    write (ctl, normalised);
    p->endChangeGesture();
}

void RailPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position + juce::Point<float> (originX, originY);
    const auto hit = hitTest (p);

    if (hit.ctl < 0)
        return;

    auto& c = controls[static_cast<size_t> (hit.ctl)];

    if (isSlider (hit.ctl))
    {
        // Alt resets to the default in one gesture and does not set dragCtl, so the drag and
        // release that follow do nothing.
        if (e.mods.isAltDown())
        {
            writeGesture (hit.ctl, c.parameter->getDefaultValue());
        }
        else
        {
            dragCtl = hit.ctl;
            c.pressTarget = c.hoverTarget = 1.0f;
            drag.press (p.x, c.parameter->getValue());
        }

        dirty = true;
        return;
    }

    if (hit.ctl == static_cast<int> (Ctl::delta) && param (Ctl::bypass).getValue() > 0.5f)
        return;

    c.pressTarget = c.hoverTarget = 1.0f;
    dragCtl = hit.ctl;
    hoverCell = hit.cell;

    // Stereo maps its cell through a table, mode and quality use the cell number as the plain
    // value, and delta and bypass, which have cell -1, flip.
    if (hit.ctl == static_cast<int> (Ctl::stereo))
        writeGesture (hit.ctl, c.parameter->convertTo0to1 (static_cast<float> (
                                   chrome::kStereoParamOfCell[static_cast<size_t> (hit.cell)])));
    else if (hit.cell >= 0)
        writeGesture (hit.ctl, c.parameter->convertTo0to1 (static_cast<float> (hit.cell)));
    else
        writeGesture (hit.ctl, c.parameter->getValue() > 0.5f ? 0.0f : 1.0f);

    dirty = true;
}

void RailPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (isSlider (dragCtl))
        drag.follow (param (static_cast<Ctl> (dragCtl)), chrome::sliderTrack (static_cast<Ctl> (dragCtl)),
                     e.position.x + originX, e);
}

void RailPanel::mouseUp (const juce::MouseEvent& e)
{
    if (dragCtl < 0)
        return;

    const auto released = dragCtl;
    auto& c = controls[static_cast<size_t> (released)];
    c.pressTarget = 0.0f;

    if (isSlider (released))
        drag.release (*c.parameter);

    dragCtl = -1;

    const auto hit = hitTest (e.position + juce::Point<float> (originX, originY));

    // setHover returns early when its state is unchanged, as after a slider press with no move
    // before it and a release outside every control. The released control is therefore dimmed
    // here.
    if (hit.ctl != released)
        c.hoverTarget = 0.0f;

    setHover (hit.ctl, hit.cell);
    dirty = true;
}

void RailPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto p = e.position + juce::Point<float> (originX, originY);

    for (int k = 0; k <= static_cast<int> (Ctl::trim); ++k)
    {
        if (chrome::railEntryHit (static_cast<Ctl> (k)).contains (p))
        {
            openEntry (static_cast<Ctl> (k));
            return;
        }
    }
}

void RailPanel::openEntry (Ctl ctl)
{
    const auto k = static_cast<int> (ctl);

    if (valueEntry == nullptr || ! isSlider (k))
        return;

    auto& entry = entries[static_cast<size_t> (k)];
    dravik::ui::DravikValueEntry::Options options;
    options.area = chrome::railValueBox (ctl).translated (-originX, -originY).getSmallestIntegerContainer();
    options.unit = dravik::ui::DravikValueEntry::unitFromLabel (entry.label);
    options.appendUnit = true;

    if (ctl == Ctl::depth)
        options.parse = [this] (const juce::String& text) { return parseDepth (text); };

    valueEntry->openFor<EntryParam> (*this, entry, options);
}

void RailPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto hit = hitTest (e.position + juce::Point<float> (originX, originY));

    if (! isSlider (hit.ctl))
        return;

    const auto step = chrome::kWheelSteps[fineMode (e) ? 0 : 1];
    const auto value = controls[static_cast<size_t> (hit.ctl)].parameter->getValue();
    writeGesture (hit.ctl, value + (wheel.deltaY > 0.0f ? step : -step));
}

void RailPanel::paint (juce::Graphics& g)
{
    chrome::Face face;
    face.group = "root";
    chrome::rail (face, model);
    // The face is laid out in canvas units; this brings canvas point 724, 48 to the panel's own 0,
    // 0.
    g.addTransform (juce::AffineTransform::translation (-originX, -originY));
    chrome::paintFace (g, face, 0, face.items.size());
}
} // namespace reso::ui
