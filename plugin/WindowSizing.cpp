/*
 * Stateless arithmetic that derives window heights, limits and canvas placement from a width and
 * the 1000 : 560 shape. Host sizes are matched back to a width by trying candidates through
 * heightFor(), and the letterbox follows from the scale canvasPlace() picks.
 */
#include "WindowSizing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace reso::sizing
{
namespace
{
bool atRatio (long long width, long long height)
{
    // Cross-multiplied in whole numbers: a difference of 1000 is one pixel of height, so 1000 ×
    // 561 still counts as at ratio.
    return std::llabs (height * canvasWidth - width * canvasHeight) <= canvasWidth;
}
} // namespace

int heightFor (int width)
{
    return (width * maxHeight + canvasWidth) / maxWidth;
}

int maxHeightFor (int fitWidth)
{
    // 752 gives 422 here but 421 from heightFor(), as 752 × 0.56 is 421.12.
    return (fitWidth * canvasHeight + 999) / canvasWidth;
}

int fitWidthFor (int areaWidth, int areaHeight, float hostScale)
{
    const int m = std::min ((areaHeight * 1000 - 48000) / canvasHeight, areaWidth - 16);
    // A scale that is no scale (0, negative, not a number) counts as none.
    const double scaled = hostScale > 0.0f && std::isfinite (hostScale) ? std::floor (m / (double) hostScale) : m;
    // Clamped as a double, since a tiny scale can give a quotient too large for an int. An area of
    // 1920 × 1080 at scale 1.5 gives 1842, then 1228.
    return (int) std::clamp (scaled, (double) minWidth, (double) maxWidth);
}

int openingWidth (int wanted, int fitWidth)
{
    return wanted < minWidth ? minWidth : std::min (wanted, fitWidth);
}

int hostSizeError (int width, int height, int hostWidth, int hostHeight, float scale)
{
    // In float, as the framework scales a component's bounds.
    const auto held = [scale] (int logical) { return (int) std::ceil ((float) logical * scale); };
    return std::max (std::abs (hostWidth - held (width)), std::abs (hostHeight - held (height)));
}

int widthForHostSize (int hostWidth, int hostHeight, float scale, int wanted, int narrowest, int widest)
{
    const double exact = hostWidth / (double) scale;
    // Starting at 2 admits only errors of 0 or 1, and the strict comparison below keeps the
    // earlier candidate on a tie: at scale 0.5, a host size of 501 × 281 keeps a wanted 1001
    // though 1002 fits too.
    int best = 0, bestError = 2;
    for (const int w : { wanted, (int) std::floor (exact), (int) std::ceil (exact) })
    {
        if (w < narrowest || w > widest)
            continue;
        if (const int error = hostSizeError (w, heightFor (w), hostWidth, hostHeight, scale); error < bestError)
        {
            best = w;
            bestError = error;
        }
    }
    return best;
}

CanvasPlace canvasPlace (int width, int height)
{
    const auto w = (long long) width, h = (long long) height;
    const float byWidth = (float) width / (float) canvasWidth;
    if (atRatio (w, h))
        return { byWidth, 0, 0 };
    // Too tall for its width: 1000 × 700 gets scale 1 and y 70.
    if (w * canvasHeight < h * canvasWidth)
        return { byWidth, 0, (int) std::floor ((height - canvasHeight * (double) width / canvasWidth) / 2.0) };
    return { (float) height / (float) canvasHeight,
             (int) std::floor ((width - canvasWidth * (double) height / canvasHeight) / 2.0), 0 };
}

int canvasWidthIn (int width, int height)
{
    return (int) std::lround (canvasPlace (width, height).scale * canvasWidth);
}

Letterbox letterboxOf (int width, int height)
{
    // Without this, a height one pixel off through rounding would be reported as a letterbox.
    if (atRatio (width, height))
        return {};
    const int shown = canvasWidthIn (width, height);
    return { width - shown, height - heightFor (shown) };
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
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        // "1200px" gives 1200, and "-5", with no leading digit, gives 1000.
        width = width * 10 + (*c - '0');
        if (width > std::numeric_limits<int>::max())
            return canvasWidth;
    }
    return width < 1 ? canvasWidth : (int) width;
}
// The cap falls in steps: 2 editors have none, 4 get 40, 8 get 30 and 9 get 20.
int fpsCapFor (int openEditors)
{
    if (openEditors < 3)
        return 0;
    if (openEditors <= 4)
        return 40;
    return openEditors <= 8 ? 30 : 20;
}
} // namespace reso::sizing
