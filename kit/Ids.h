#pragma once

#include <juce_core/juce_core.h>

namespace dravik::ui::ids
{
// Component properties asking the kit's button drawing for a progress bar.
const juce::Identifier& progress();
const juce::Identifier& progressText();
} // namespace dravik::ui::ids
