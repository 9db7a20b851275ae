#pragma once

#include "Ctl.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace reso::ui
{
// Shift or Cmd: drags and wheel steps move a tenth as far.
bool fineMode (const juce::MouseEvent& e);

// The drag of one horizontal slider, shared by the rail's sliders and the
// low-protect slider. A click alone changes nothing: the host's gesture begins
// at the first real movement. A plain drag puts the value under the pointer; a
// fine one moves a tenth as fast from where fine mode last began, so switching
// modes mid-drag never makes the value jump.
class SliderDrag
{
public:
    // Anchors a new drag at the press.
    void press (float x, float value);
    // One drag event at canvas x along the track.
    void follow (juce::RangedAudioParameter& p, chrome::Track track, float x, const juce::MouseEvent& e);
    // Ends the host's gesture when the drag began one.
    void release (juce::RangedAudioParameter& p);

    float startX = 0.0f;
    float startValue = 0.0f;
    bool started = false;
    bool fine = false;
};
} // namespace reso::ui
