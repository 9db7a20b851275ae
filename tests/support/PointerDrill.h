#pragma once

#include "FakePointer.h"

#include <functional>
#include <string>

namespace kirne::test
{
// The host's side of the drill: one turn of its event loop, the value of a
// parameter (0 to 1) as the host reads it, and where a point of the editor's
// 1000 x 560 canvas lies on the screen.
struct DrillHost
{
    std::function<void()> turn;
    std::function<double (const char* id)> value;
    std::function<void (double canvasX, double canvasY, int& x, int& y)> toScreen;
};

// How long each input took to reach the host, as counts over the bound.
struct DrillOutcome
{
    int lateClicks = 0;
    int strandedDrags = 0;
    double slowestClickMs = 0.0;
    double slowestDragMs = 0.0;
    std::string summary() const;
};

// A person's input on the editor, as fast as people give it: the DELTA switch
// clicked `clicks` times 300 ms apart, then DEPTH dragged `drags` times in four
// 100 ms steps to one end of its track and back, with no input after each drag.
// After each click the host must read the switched value, after each drag the
// end the last step put it at, within boundMs, or before its loop turned eight
// times where a loaded machine holds the loop up; an input still missing is
// waited for up to two seconds more before the drill goes on.
DrillOutcome runPointerDrill (FakePointer& pointer, const DrillHost& host, int clicks, int drags, double boundMs);
} // namespace kirne::test
