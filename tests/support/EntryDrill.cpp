#include "EntryDrill.h"
#include "ChildRun.h"
#include "DepthCurves.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace kirne::test
{
namespace
{
// DEPTH's value box on the canvas, which the entry opens over, outlined in the accent.
constexpr double boxX = 812.0, boxY = 82.0, boxWidth = 128.0, boxHeight = 52.0;
constexpr std::uint32_t accent = 0xFFBE26;
// The well's ground, which fills its lower part once the editor draws.
constexpr std::uint32_t wellGround = 0x121315;
// Well under the double-click time of 400 ms, as a quick person clicks.
constexpr unsigned long clickGapMs = 100;
// Generous: a loaded machine can hold the host's loop up for seconds.
constexpr double deadlineMs = 20000.0;

double nowMs()
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <typename Condition>
bool turnUntil (const DrillHost& host, double endMs, Condition&& condition)
{
    while (! condition())
    {
        if (nowMs() > endMs)
            return false;
        host.turn();
    }
    return true;
}

// Whether the screen shows the editor: its lower well, 660 x 370 canvas units
// at (30, 160), at least half in the well's ground. A window not yet mapped
// (the window manager maps it) or not yet drawn shows none of it.
bool editorShows (const ScreenReader& screen, const DrillHost& host)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    host.toScreen (30.0, 160.0, left, top);
    host.toScreen (690.0, 530.0, right, bottom);
    const int area = (right - left) * (bottom - top);
    return area > 0 && screen.countNear (left, top, right - left, bottom - top, wellGround, 2) * 2 >= area;
}

// Whether the entry's accent outline shows round DEPTH's value box: half its
// length on the screen, where the readout alone shows none.
bool entryShows (const ScreenReader& screen, const DrillHost& host)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    host.toScreen (boxX, boxY, left, top);
    host.toScreen (boxX + boxWidth, boxY + boxHeight, right, bottom);
    // A few pixels' margin: the entry keeps a least size and whole pixels.
    constexpr int margin = 4;
    const int width = right - left + 2 * margin, height = bottom - top + 2 * margin;
    const int outline = screen.countNear (left - margin, top - margin, width, height, accent, 8);
    return outline >= (right - left + bottom - top);
}

double depthCut (const DrillHost& host)
{
    return reso::depthcurve::cutDb (reso::depthcurve::kSoftDb, host.value ("depth"));
}
} // namespace

std::string typeIntoDepth (FakePointer& pointer, FakeKeyboard& keyboard, const ScreenReader& screen,
                           const DrillHost& host, const std::string& typed, double cutDb)
{
    if (host.value ("mode") > 0.5)
        return "MODE is not SOFT";
    if (! turnUntil (host, nowMs() + deadlineMs, [&] { return editorShows (screen, host); }))
        return "the editor did not show on the screen";
    if (entryShows (screen, host))
        return "the entry shows before the double-click";
    int x = 0, y = 0;
    host.toScreen (boxX + boxWidth / 2, boxY + boxHeight / 2, x, y);
    pointer.moveTo (x, y);
    // The second click follows the first by the server's clock, however long
    // the host's loop takes to turn meanwhile.
    pointer.press();
    pointer.release();
    pointer.press (clickGapMs);
    pointer.release();
    // A person types once the entry shows.
    if (! turnUntil (host, nowMs() + deadlineMs, [&] { return entryShows (screen, host); }))
        return "the double-click did not open the entry";
    if (! keyboard.typeLine (typed))
        return "\"" + typed + "\" could not be typed on the keymap";
    const bool reached = turnUntil (host, nowMs() + deadlineMs, [&] { return std::abs (depthCut (host) - cutDb) < 0.01; });
    const bool closed = turnUntil (host, nowMs() + (reached ? deadlineMs : 0.0), [&] { return ! entryShows (screen, host); });
    if (reached && closed)
        return "";
    char cut[80];
    std::snprintf (cut, sizeof cut, "the host reads DEPTH at -%.2f dB, not -%.2f dB", depthCut (host), cutDb);
    return "typed \"" + typed + "\" and Return: " + (reached ? "" : std::string (cut) + (closed ? "" : "; "))
           + (closed ? "" : "the entry stays open");
}

EntryTally typeRoundsUnderWindowManager (const std::function<std::string (const EntryRound&)>& typeOnce)
{
    const EntryRound rounds[] { { "-5", 5.0 }, { "-3", 3.0 }, { "-6", 6.0 }, { "-2", 2.0 }, { "-4.5", 4.5 } };
    EntryTally tally;
    tally.rounds = (int) std::size (rounds);
    for (const auto& round : rounds)
    {
        const auto outcome = inChildUnderWindowManager ([&] { return typeOnce (round); }, 300000);
        if (outcome.signal == 0 && outcome.message.empty())
            continue;
        ++tally.failed;
        tally.faults += "\n  " + (outcome.signal != 0 ? "killed by " + std::string (strsignal (outcome.signal)) : outcome.message);
    }
    return tally;
}
} // namespace kirne::test
