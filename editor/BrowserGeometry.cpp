/*
 * Maps canvas points to the browser's tabs, buttons, folders and list slots through fixed
 * half-open ranges, so touching areas never share an edge.
 */
#include "BrowserGeometry.h"

namespace reso::ui::browser
{
namespace
{
bool within (float v, float lo, float hi)
{
    return v >= lo && v < hi;
}
} // namespace

bool onPlate (juce::Point<float> p)
{
    return within (p.x, 240, 760) && within (p.y, 38, 442);
}

int tabAt (juce::Point<float> p)
{
    if (! within (p.y, 48, 72))
        return -1;
    if (within (p.x, 252, 348))
        return 0;
    if (within (p.x, 352, 424))
        return 1;
    return -1;
}

int buttonAt (juce::Point<float> p)
{
    if (! within (p.y, 402, 430))
        return -1;
    const float edges[4][2] = { { 252, 342 }, { 350, 460 }, { 468, 608 }, { 616, 726 } };
    for (int i = 0; i < 4; ++i)
        if (within (p.x, edges[i][0], edges[i][1]))
            return i;
    return -1;
}

int folderAt (juce::Point<float> p, int folderCount)
{
    if (! within (p.x, 244, 400) || p.y < 113)
        return -1;
    // The cast truncates towards zero, so without the check above y = 112 would land in folder 0.
    const int i = (int) ((p.y - 113) / 26);
    return i < folderCount ? i : -1;
}

int slotAt (juce::Point<float> p)
{
    if (! within (p.x, 405, 754) || ! within (p.y, 113, 389))
        return -1;
    // The 276 units hold ten rows of 26 and part of another: y = 380 gives 10.
    return (int) ((p.y - 113) / 26);
}
} // namespace reso::ui::browser
