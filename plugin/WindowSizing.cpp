#include "WindowSizing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reso::sizing
{
int heightFor (int width)
{
    return (width * maxHeight + canvasWidth) / maxWidth;
}

int maxHeightFor (int fitWidth)
{
    return (fitWidth * canvasHeight + 999) / canvasWidth;
}

int fitWidthFor (int areaWidth, int areaHeight)
{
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
    // A leading integer; one too large for an int reads as none rather than wrapping.
    const auto trimmed = text.trim();
    auto c = trimmed.getCharPointer();
    juce::int64 width = 0;
    for (; *c >= '0' && *c <= '9'; ++c)
    {
        width = width * 10 + (*c - '0');
        if (width > std::numeric_limits<int>::max())
            return canvasWidth;
    }
    return width < 1 ? canvasWidth : (int) width;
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
