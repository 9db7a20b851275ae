#pragma once

#include <juce_graphics/juce_graphics.h>

namespace reso::ui
{
// True where a press on an overlay panel (the preset browser or the settings
// panel, both over the whole canvas) belongs to the control under it: the
// strip's preset name and settings control and the help and menu buttons,
// whose own actions close or swap the overlays. In canvas units.
bool passesThroughOverlay (juce::Point<float> p);
} // namespace reso::ui
