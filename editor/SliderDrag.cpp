/*
 * Turns mouse drags into parameter writes inside one host gesture. press stores the anchor, follow
 * opens the gesture and writes values clamped to 0..1, and release closes it.
 */
#include "SliderDrag.h"

#include <algorithm>

namespace reso::ui
{
namespace
{
void write (juce::RangedAudioParameter& p, float normalised)
{
    p.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
}
} // namespace

bool fineMode (const juce::MouseEvent& e)
{
    return e.mods.isShiftDown() || e.mods.isCommandDown();
}

void SliderDrag::press (float x, float value)
{
    startX = x;
    startValue = value;
    started = false;
    fine = false;
}

void SliderDrag::follow (juce::RangedAudioParameter& p, chrome::Track track, float x, const juce::MouseEvent& e)
{
    // Keeps the division in position valid for a track of zero length.
    const auto length = std::max (track.length, 1.0f);
    const auto position = [&] (float at) { return juce::jlimit (0.0f, 1.0f, (at - track.x) / length); };
    const bool fineNow = fineMode (e);

    if (! started)
    {
        if (! e.mouseWasDraggedSinceMouseDown())
            return;

        started = true;
        p.beginChangeGesture();

        // A drag that starts in fine mode writes nothing yet; it only anchors at the current
        // value.
        if (! fineNow)
            write (p, position (x));

        startX = x;
        startValue = p.getValue();
        fine = fineNow;
        return;
    }

    // A change of fine mode re-anchors, so the value never jumps.
    if (fineNow != fine)
    {
        fine = fineNow;
        startX = x;
        startValue = p.getValue();
    }

    // On a 200-unit track, a fine drag 40 units to the right adds 0.1 * 0.2 = 0.02.
    write (p, fine ? startValue + 0.1f * (position (x) - position (startX)) : position (x));
}

void SliderDrag::release (juce::RangedAudioParameter& p)
{
    if (started)
        p.endChangeGesture();

    started = false;
}
} // namespace reso::ui
