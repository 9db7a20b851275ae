#include "PointerDrill.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace kirne::test
{
namespace
{
double nowMs()
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Turns the host's loop until the time has come.
void turnUntil (const DrillHost& host, double endMs)
{
    while (nowMs() < endMs)
        host.turn();
}

// How long an input took to reach the host, and how often the host's loop turned meanwhile.
struct Arrival
{
    double ms = 0.0;
    int turns = 0;
};

// Turns the host's loop until the parameter reads `expected`, or for waitMs.
Arrival waitForValue (const DrillHost& host, const char* id, double expected, double fromMs, double waitMs)
{
    Arrival arrival;
    while (std::abs (host.value (id) - expected) > 1.0e-4 && nowMs() - fromMs <= waitMs)
    {
        host.turn();
        ++arrival.turns;
    }
    arrival.ms = nowMs() - fromMs;
    return arrival;
}

// Late: past the bound though the host's loop turned often enough to hand it
// over. A loaded machine that holds the loop up slows an input without
// stranding it; a stranded one stays put however often the loop turns.
bool late (const Arrival& arrival, double boundMs)
{
    constexpr int turnsToDeliver = 8;
    return arrival.ms > boundMs && arrival.turns >= turnsToDeliver;
}

void moveToCanvas (FakePointer& pointer, const DrillHost& host, double canvasX, double canvasY)
{
    int x = 0, y = 0;
    host.toScreen (canvasX, canvasY, x, y);
    pointer.moveTo (x, y);
}
} // namespace

std::string DrillOutcome::summary() const
{
    char text[160];
    std::snprintf (text, sizeof text, "%d late clicks (slowest %.0f ms), %d stranded drags (slowest %.0f ms)", lateClicks,
                   slowestClickMs, strandedDrags, slowestDragMs);
    return text;
}

DrillOutcome runPointerDrill (FakePointer& pointer, const DrillHost& host, int clicks, int drags, double boundMs)
{
    constexpr double lingerMs = 2000.0;
    // DELTA's centre, and the DEPTH track's row; its track runs from 742 to 970.
    constexpr double deltaX = 797.0, deltaY = 520.0, depthY = 161.0;
    DrillOutcome outcome;

    double delta = host.value ("delta") > 0.5 ? 1.0 : 0.0;
    for (int i = 0; i < clicks; ++i)
    {
        moveToCanvas (pointer, host, deltaX, deltaY);
        const double start = nowMs();
        pointer.press();
        pointer.release();
        delta = 1.0 - delta;
        const auto arrival = waitForValue (host, "delta", delta, start, boundMs + lingerMs);
        outcome.slowestClickMs = std::max (outcome.slowestClickMs, arrival.ms);
        outcome.lateClicks += late (arrival, boundMs) ? 1 : 0;
        turnUntil (host, start + 300.0);
    }

    for (int i = 0; i < drags; ++i)
    {
        // To the right end and past it, then back to the left end and past it:
        // each last step puts DEPTH at an end, the one before it does not.
        const bool right = i % 2 == 0;
        const double steps[5] = { 760.0, 830.0, 900.0, 950.0, 995.0 };
        const auto at = [&] (int k) { return right ? steps[k] : 1730.0 - steps[k]; };
        moveToCanvas (pointer, host, at (0), depthY);
        pointer.press();
        double start = nowMs();
        for (int k = 1; k <= 4; ++k)
        {
            turnUntil (host, start + 100.0);
            start = nowMs();
            moveToCanvas (pointer, host, at (k), depthY);
        }
        pointer.release();
        const auto arrival = waitForValue (host, "depth", right ? 1.0 : 0.0, start, boundMs + lingerMs);
        outcome.slowestDragMs = std::max (outcome.slowestDragMs, arrival.ms);
        outcome.strandedDrags += late (arrival, boundMs) ? 1 : 0;
        turnUntil (host, start + 150.0);
    }
    return outcome;
}
} // namespace kirne::test
