#pragma once

#include "PluginProcessor.h"

namespace reso
{
// The width the last closed editor left in the product folder ("window.size");
// 1000 when there is none.
int storedClosedWidth (const PresetBank& bank);

// The width an editor asks for before the display has its say: the host's last
// size for this instance, else the last closed editor's.
int wantedOpeningWidth (const ViziVidudodiv& processor);

// The widest window the display allows at the host's scale; the largest width
// when there is no display.
int fitWidthOn (const juce::Displays::Display* display, float hostScale = 1.0f);
} // namespace reso
