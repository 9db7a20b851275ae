#include "RatioConstrainer.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace reso::sizing;

TEST (WindowSizing, FitWidthLeavesRoomAroundTheWindow)
{
    struct Case
    {
        int w, h, expected;
    };
    for (const auto& c : { Case { 1440, 875, 1424 }, Case { 1440, 900, 1424 }, Case { 640, 480, 750 },
                           Case { 3840, 2160, 2000 }, Case { 1920, 700, 1164 } })
        EXPECT_EQ (fitWidthFor (c.w, c.h), c.expected) << c.w << " x " << c.h;
    EXPECT_EQ (maxHeightFor (1424), 798);
    EXPECT_EQ (heightFor (1424), 797);
}

// Under a host's UI scale the window's scaled size is what must fit the screen.
TEST (WindowSizing, FitWidthCountsTheHostsScale)
{
    struct Case
    {
        int w, h;
        float scale;
        int expected;
    };
    for (const auto& c : { Case { 1920, 1080, 1.0f, 1842 }, Case { 1920, 1080, 1.5f, 1228 }, Case { 1920, 1080, 2.0f, 921 },
                           Case { 3840, 2160, 1.0f, 2000 }, Case { 3840, 2160, 1.5f, 2000 }, Case { 3840, 2160, 2.0f, 1885 },
                           Case { 1440, 900, 2.0f, 750 }, Case { 1440, 900, 1.25f, 1139 },
                           // A scale below 1 shrinks the window on the screen, and no scale is none.
                           Case { 1920, 1080, 0.5f, 2000 }, Case { 1920, 1080, 0.0f, 1842 },
                           Case { 1920, 1080, -2.0f, 1842 }, Case { 1920, 1080, std::numeric_limits<float>::quiet_NaN(), 1842 } })
    {
        const int fit = fitWidthFor (c.w, c.h, c.scale);
        EXPECT_EQ (fit, c.expected) << c.w << " x " << c.h << " at " << c.scale;
        // The widest window at that scale fits the user area as the rule leaves it.
        if (c.scale >= 1.0f && fit > minWidth)
        {
            EXPECT_LE (fit * c.scale, c.w - 16) << c.w << " x " << c.h << " at " << c.scale;
            EXPECT_LE (heightFor (fit) * c.scale, c.h - 48 + 1) << c.w << " x " << c.h << " at " << c.scale;
        }
    }
}

TEST (WindowSizing, HeightScaleAndStoredWidth)
{
    EXPECT_EQ (heightFor (1000), 560);
    EXPECT_EQ (heightFor (1071), 600);
    EXPECT_EQ (heightFor (750), 420);
    EXPECT_EQ (scalePercent (1005), 100);
    EXPECT_EQ (scalePercent (1015), 102);
    EXPECT_EQ (scalePercent (1280), 128);

    struct Case
    {
        const char* text;
        int expected;
    };
    for (const auto& c : { Case { " 1234\n", 1234 }, Case { "abc", 1000 }, Case { "0", 1000 }, Case { "-5", 1000 },
                           Case { "", 1000 }, Case { "3000", 3000 }, Case { "700", 700 },
                           Case { "2147483647", 2147483647 }, Case { "4294968530", 1000 } })
        EXPECT_EQ (closedWidthFrom (c.text), c.expected) << c.text;

    EXPECT_EQ (openingWidth (3000, 1424), 1424);
    EXPECT_EQ (openingWidth (700, 1424), 750);
    EXPECT_EQ (openingWidth (1234, 1424), 1234);
}

// The framework's wrappers give the host the smallest whole-pixel size holding the
// window and round up again on the way back; the width read from a host size is
// the one whose window that size holds.
TEST (WindowSizing, HostSizeMapsBackToTheWidthItHolds)
{
    EXPECT_EQ (hostSizeError (1333, 746, 2000, 1119, 1.5f), 0);
    EXPECT_EQ (hostSizeError (1334, 747, 2000, 1119, 1.5f), 2);
    EXPECT_EQ (hostSizeError (1645, 921, 3290, 1842, 2.0f), 0);

    struct Case
    {
        int hostW, hostH;
        float scale;
        int wanted, expected;
    };
    const Case cases[] = {
        { 1543, 864, 1.25f, 1235, 1234 }, // mapped back rounded up to 1235 × 692
        { 1999, 1119, 1.5f, 1333, 1333 }, // a pixel narrower than 1333 gives
        { 2665, 1492, 2.0f, 1333, 1333 }, // 1332 and 1333 a pixel off each: the wanted one
        { 2665, 1492, 2.0f, 1332, 1332 },
        { 1125, 630, 1.5f, 751, 750 },
        { 1100, 616, 1.5f, 734, 0 },      // below the narrowest window
        { 2000, 1000, 1.5f, 1333, 0 },    // no window of the ratio near that size
    };
    for (const auto& c : cases)
        EXPECT_EQ (widthForHostSize (c.hostW, c.hostH, c.scale, c.wanted, 750, 1424), c.expected)
            << c.hostW << " x " << c.hostH << " at " << c.scale;
}

// The canvas fills the width where the height is the width's own to within a
// pixel, as the editor's own sizes and the wrappers' rounding give it; any other
// shape gets the smaller ratio, centred on whole pixels.
TEST (WindowSizing, CanvasPlaceInAWindowOfAnyShape)
{
    struct Case
    {
        int w, h;
        float scale;
        int x, y;
    };
    const Case cases[] = {
        { 1000, 560, 1.0f, 0, 0 },         { 1234, 691, 1.234f, 0, 0 }, { 1234, 692, 1.234f, 0, 0 },
        { 1235, 691, 1.235f, 0, 0 },       { 1999, 1119, 1.999f, 0, 0 }, { 1000, 562, 1.0f, 0, 1 },
        { 1234, 690, 690.0f / 560.0f, 0, 0 }, // 691.04 high at its width: more than a pixel off
        { 1900, 966, 966.0f / 560.0f, 87, 0 }, { 1300, 966, 1.3f, 0, 119 }, { 1200, 666, 666.0f / 560.0f, 5, 0 },
        { 1000, 594, 1.0f, 0, 17 },        { 750, 1000, 0.75f, 0, 290 },
    };
    for (const auto& c : cases)
    {
        const auto place = canvasPlace (c.w, c.h);
        EXPECT_FLOAT_EQ (place.scale, c.scale) << c.w << " x " << c.h;
        EXPECT_EQ (place.x, c.x) << c.w << " x " << c.h;
        EXPECT_EQ (place.y, c.y) << c.w << " x " << c.h;
    }
}

TEST (WindowSizing, FrameRateCapFollowsTheNumberOfOpenEditors)
{
    const std::pair<int, int> table[] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 40 }, { 4, 40 },
                                          { 5, 30 }, { 8, 30 }, { 9, 20 }, { 40, 20 } };
    for (const auto& [open, cap] : table)
        EXPECT_EQ (fpsCapFor (open), cap) << open;
}

TEST (RatioConstrainer, KeepsTheRatioAndTheOppositeEdges)
{
    reso::RatioConstrainer c;
    c.setSizeLimits (750, 420, 1424, 798);
    const juce::Rectangle<int> previous (100, 50, 1000, 560);
    struct Case
    {
        juce::Rectangle<int> proposed;
        bool top, left;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { { 100, 50, 1000, 600 }, false, false, { 100, 50, 1071, 600 } }, // bottom edge alone
        { { 100, 50, 1000, 561 }, false, false, { 100, 50, 1000, 560 } }, // one pixel keeps the width
        { { 0, -10, 1100, 620 }, true, true, { 0, -6, 1100, 616 } },      // top-left: bottom-right stays
        { { 100, 50, 5000, 2800 }, false, false, { 100, 50, 1424, 797 } },
        { { 100, 50, 300, 100 }, false, false, { 100, 50, 750, 420 } },
    };
    for (const auto& k : cases)
    {
        auto bounds = k.proposed;
        c.checkBounds (bounds, previous, {}, k.top, k.left, false, false);
        EXPECT_EQ (bounds, k.expected) << k.proposed.toString();
        if (k.top && k.left)
            EXPECT_EQ (bounds.getBottomRight(), previous.getBottomRight());
    }
}

// A corner drag in a window the host sized to another shape starts from the
// canvas shown there: the canvas changes by about the drag and the window comes
// back to 1000 : 560 around it, its top left kept.
TEST (RatioConstrainer, ACornerDragStartsFromTheCanvasShown)
{
    reso::RatioConstrainer c;
    c.setSizeLimits (750, 420, 1424, 798);
    struct Case
    {
        juce::Rectangle<int> previous;
        int dx, dy;
        juce::Point<int> expected;
    };
    const Case cases[] = {
        { { 100, 50, 1000, 560 }, 6, 6, { 1006, 563 } },
        { { 100, 50, 1000, 560 }, 600, 600, { 1424, 797 } },
        { { 100, 50, 1900, 700 }, 6, 6, { 1256, 703 } },      // canvas 1250 × 700
        { { 100, 50, 1900, 700 }, -3, -3, { 1247, 698 } },
        { { 100, 50, 1900, 700 }, 300, 300, { 1424, 797 } },
        { { 100, 50, 1900, 700 }, -600, -600, { 750, 420 } },
        { { 100, 50, 1000, 900 }, 6, 6, { 1006, 563 } },      // canvas 1000 × 560
        { { 100, 50, 1000, 900 }, 0, 20, { 1036, 580 } },     // straight down: the width follows the height
        { { 100, 50, 1000, 900 }, 500, 500, { 1424, 797 } },
        { { 100, 50, 1000, 900 }, -400, -400, { 750, 420 } },
    };
    for (const auto& k : cases)
    {
        auto bounds = k.previous.withSize (k.previous.getWidth() + k.dx, k.previous.getHeight() + k.dy);
        c.resizeStart();
        c.checkBounds (bounds, k.previous, {}, false, false, true, true);
        c.resizeEnd();
        EXPECT_EQ (bounds.toString().toStdString(), k.previous.withSize (k.expected.x, k.expected.y).toString().toStdString())
            << k.previous.toString() << " dragged by " << k.dx << ", " << k.dy;
    }
}

// The corner proposes the bounds the drag started from grown by the pointer's
// travel, while the window has already followed the drag's earlier steps; a
// host may even have sized it off the ratio again in between.
TEST (RatioConstrainer, ADragInStepsKeepsToTheCanvasItStartedFrom)
{
    reso::RatioConstrainer c;
    c.setSizeLimits (750, 420, 2000, 1120);
    const juce::Rectangle<int> start (0, 0, 1900, 700);
    struct Step
    {
        int travel;
        juce::Rectangle<int> previous;
        juce::Rectangle<int> expected;
    };
    const Step steps[] = {
        { 2, start, { 0, 0, 1252, 701 } },
        { 4, { 0, 0, 1252, 701 }, { 0, 0, 1254, 702 } },
        { 6, { 0, 0, 1900, 702 }, { 0, 0, 1256, 703 } }, // the host laid its own width down again
        { 3, { 0, 0, 1256, 703 }, { 0, 0, 1253, 702 } },  // and back
    };
    c.resizeStart();
    for (const auto& s : steps)
    {
        auto bounds = start.withSize (start.getWidth() + s.travel, start.getHeight() + s.travel);
        c.checkBounds (bounds, s.previous, {}, false, false, true, true);
        EXPECT_EQ (bounds.toString().toStdString(), s.expected.toString().toStdString())
            << "after " << s.travel << " pixels from " << s.previous.toString();
    }
    c.resizeEnd();

    // Once the drag is over, a window at the ratio keeps its size.
    auto bounds = juce::Rectangle<int> (0, 0, 1256, 703);
    c.checkBounds (bounds, bounds, {}, false, false, false, false);
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, 0, 1256, 703));
}
} // namespace
