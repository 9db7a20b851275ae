#pragma once

#include <juce_graphics/juce_graphics.h>

namespace dravik::ui::lucide
{
enum Icon : int
{
    menu = 0,
    x = 1,
    chevronRight = 2,
    externalLink = 3
};

// The icon's outline on a 24 × 24 grid, for stroking; unknown values give the menu icon.
const juce::Path& path (Icon icon);
} // namespace dravik::ui::lucide
