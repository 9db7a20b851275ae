/*
 * Shows the low_protect parameter as a draggable value and writes edits back to the host. The
 * mouse handlers set targets and flags, while tick(), which has to be called regularly, eases the
 * highlights, notices parameter changes and repaints when something moved. The value itself lives
 * only in the parameter, so the host's changes and the panel's own reach the screen the same way.
 * Hit areas are in canvas units, so mouse positions are converted first.
 */
#include "LowProtectPanel.h"

#include "Easing.h"
#include "Motion.h"
#include "Paint.h"
#include "Rail.h"
#include "PluginProcessor.h"

#include <cmath>

namespace reso::ui
{
namespace
{
// Mouse events arrive in the panel's own coordinates; adding the origin makes them comparable with
// the row and track areas.
juce::Point<float> canvas (const juce::MouseEvent& e)
{
    return e.position + juce::Point<float> (LowProtectPanel::originX, LowProtectPanel::originY);
}
} // namespace

LowProtectPanel::LowProtectPanel (ViziVidudodiv& p)
    : processor (p),
      lowProtectParam (p.apvts.getParameter ("low_protect")),
      bypassParam (p.apvts.getParameter ("bypass"))
{
    entry = plainEntry (lowProtectParam, "Hz", *this);
    entry.displayText = [this] { return valueText(); };

    setTitle ("Low Protect");
    setBounds (246, 498, 200, 42);
    setOpaque (false);
    refreshModel();
}

// Closing the editor mid-drag must still end the host's gesture.
LowProtectPanel::~LowProtectPanel()
{
    drag.release (*lowProtectParam);
}

juce::String LowProtectPanel::valueText() const
{
    const auto hz = lowProtectParam->convertFrom0to1 (lowProtectParam->getValue());

    // The half unit above 40, the value parseOff() gives for "off", also reads as off: 40.3 shows
    // OFF and 41 shows 41 HZ.
    if (hz <= 40.5f)
        return "OFF";

    // Ties to even, as the default rounding mode does.
    return juce::String (static_cast<int> (std::nearbyint (hz))) + " HZ";
}

void LowProtectPanel::refreshModel()
{
    model.text = valueText().toStdString();
    model.value = lowProtectParam->getValue();
    model.bypassed = bypassParam->getValue() > 0.5f;
    model.mode = { hover, press };
}

bool LowProtectPanel::tick()
{
    const bool still = dravik::ui::motion::detail::flag().load() || dravik::ui::motion::isStill (*this);
    bool changed = easeToward (hover, hoverTarget, 0.22f, still);
    // The call stands before the `||`; the other way round, a moving hover would skip it and hold
    // the press amount still.
    changed = easeToward (press, pressTarget, 0.35f, still) || changed;

    // Comparing with the last value seen also catches changes made by the host, without a
    // listener.
    if (const auto v = lowProtectParam->getValue(); v != lastValue)
    {
        lastValue = v;
        changed = true;
    }

    if (const auto b = bypassParam->getValue(); b != lastBypass)
    {
        lastBypass = b;
        changed = true;
    }

    // With motion off, easeToward() snaps and returns false, so the dirty flag set by the mouse
    // handlers is what brings the repaint.
    if (! changed && ! dirty)
        return false;

    dirty = false;
    refreshModel();
    repaint();
    return true;
}

bool LowProtectPanel::onRow (juce::Point<float> p)
{
    return chrome::lowProtectHit().contains (p);
}

void LowProtectPanel::write (float normalised)
{
    // The limit lets a wheel step run past either end: 0.99 plus a larger step is written as 1.
    lowProtectParam->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
}

void LowProtectPanel::mouseMove (const juce::MouseEvent& e)
{
    const bool over = onRow (canvas (e));

    if (over != hovered)
    {
        hovered = over;

        if (! dragging)
            hoverTarget = over ? 1.0f : 0.0f;

        dirty = true;
    }

    setMouseCursor (hovered ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
}

void LowProtectPanel::mouseExit (const juce::MouseEvent&)
{
    // The highlight stays during a drag that leaves the panel; mouseUp() settles it afterwards.
    if (dragging)
        return;

    hovered = false;
    hoverTarget = 0.0f;
    dirty = true;
}

void LowProtectPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto p = canvas (e);

    if (! onRow (p))
        return;

    // An Alt press restores the default as one complete gesture. It starts no drag, so mouseUp()
    // returns early.
    if (e.mods.isAltDown())
    {
        lowProtectParam->beginChangeGesture();
        write (lowProtectParam->getDefaultValue());
        lowProtectParam->endChangeGesture();
    }
    else
    {
        dragging = true;
        pressTarget = hoverTarget = 1.0f;
        drag.press (p.x, lowProtectParam->getValue());
    }

    dirty = true;
}

void LowProtectPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        drag.follow (*lowProtectParam, chrome::lowProtectTrack(), canvas (e).x, e);
}

void LowProtectPanel::mouseUp (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    dragging = false;
    pressTarget = 0.0f;
    drag.release (*lowProtectParam);
    // The button may be released away from the row, so the hover state is taken from the final
    // position.
    hovered = onRow (canvas (e));
    hoverTarget = hovered ? 1.0f : 0.0f;
    dirty = true;
}

void LowProtectPanel::mouseDoubleClick (const juce::MouseEvent&)
{
    openEntry();
}

// Accepts "off" in any case and with spaces around it; other text gives no value.
std::optional<double> LowProtectPanel::parseOff (const juce::String& text)
{
    if (text.trim().equalsIgnoreCase ("off"))
        return 40.0;

    return {};
}

void LowProtectPanel::openEntry()
{
    // Without a value entry assigned, a double click does nothing.
    if (valueEntry == nullptr)
        return;

    dravik::ui::DravikValueEntry::Options options;
    // The box is in canvas units, so it is shifted into the panel's coordinates and then grown to
    // whole pixels.
    options.area = chrome::lowProtectValueBox().translated (-originX, -originY).getSmallestIntegerContainer();
    options.unit = dravik::ui::DravikValueEntry::unitFromLabel (entry.label);
    options.appendUnit = true;
    options.parse = parseOff;
    valueEntry->openFor<EntryParam> (*this, entry, options);
}

void LowProtectPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! onRow (canvas (e)))
        return;

    const auto step = chrome::kWheelSteps[fineMode (e) ? 0 : 1];
    // Each wheel event is a gesture of its own, since no event marks the end of a scroll.
    lowProtectParam->beginChangeGesture();
    write (lowProtectParam->getValue() + (wheel.deltaY > 0.0f ? step : -step));
    lowProtectParam->endChangeGesture();
}

void LowProtectPanel::paint (juce::Graphics& g)
{
    chrome::Face face;
    face.group = "root";
    chrome::lowProtect (face, model);
    // The drawing uses canvas coordinates, so the origin is subtracted to bring it into the panel.
    g.addTransform (juce::AffineTransform::translation (-originX, -originY));
    chrome::paintFace (g, face, 0, face.items.size());
}
} // namespace reso::ui
