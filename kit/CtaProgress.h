#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace dravik::ui
{
// A call-to-action button showing progress: an accent bar over a tinted
// track, its caption dark where the bar has reached and accent elsewhere.
void paintCtaProgress (juce::Graphics& g, juce::Rectangle<float> r, double progress, const juce::String& caption,
                       juce::Colour accent, float radius);

// The caption a button asks its progress bar to show; empty when it has none.
juce::String buttonProgressText (const juce::Button& button);
} // namespace dravik::ui
