/*
 * Does the whole-number arithmetic that links window width, height, scale and screen area.
 */
#include "WindowSizing.h"

#include <algorithm>
#include <cmath>

namespace reso::sizing
{
int heightFor (int width)
{
    return (width * maxHeight + canvasWidth) / maxWidth;
}

int maxHeightFor (int fitWidth)
{
    // Adding 999 rounds up: 751 wide gives 420.56, so 421.
    return (fitWidth * canvasHeight + 999) / canvasWidth;
}

int fitWidthFor (int areaWidth, int areaHeight)
{
    // Leaves 48 pixels of height and 16 of width free: a 1600 x 900 area gives min(1521, 1584) =
    // 1521.
    const int m = std::min ((areaHeight * 1000 - 48000) / canvasHeight, areaWidth - 16);
    return std::clamp (m, minWidth, maxWidth);
}

int openingWidth (int wanted, int fitWidth)
{
    return wanted < minWidth ? minWidth : std::min (wanted, fitWidth);
}

int scalePercent (int width)
{
    return (int) std::nearbyint (width * 100.0 / canvasWidth);
}

int closedWidthFrom (const juce::String& text)
{
    const int width = text.trim().getIntValue();
    return width < 1 ? canvasWidth : width;
}
int fpsCapFor (int openEditors)
{
    if (openEditors < 3)
        return 0;
    if (openEditors <= 4)
        return 40;
    return openEditors <= 8 ? 30 : 20;
}
} // namespace reso::sizing
