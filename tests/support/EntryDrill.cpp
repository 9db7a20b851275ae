#include "EntryDrill.h"
#include "ChildRun.h"
#include "DepthCurves.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstddef>

namespace kirne::test
{
namespace
{
// DEPTH's value box on the canvas, which the entry opens over, outlined in the accent.
constexpr double boxX = 812.0, boxY = 82.0, boxWidth = 128.0, boxHeight = 52.0;
constexpr std::uint32_t accent = 0xFFBE26;
// The well's ground, which fills its lower part once the editor draws.
constexpr std::uint32_t wellGround = 0x121315;
// The main menu's plate.
constexpr std::uint32_t menuPlate = 0x17181B;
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

// The share of a canvas rectangle the screen shows within `tolerance` of
// 0xRRGGBB; 0 where it shows none of the rectangle.
double shareNear (const ScreenReader& screen, const DrillHost& host, double x0, double y0, double x1, double y1,
                  std::uint32_t rgb, int tolerance)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    host.toScreen (x0, y0, left, top);
    host.toScreen (x1, y1, right, bottom);
    const int area = (right - left) * (bottom - top);
    return area > 0 ? (double) screen.countNear (left, top, right - left, bottom - top, rgb, tolerance) / area : 0.0;
}

// Whether the screen shows the editor: its lower well, 660 x 370 canvas units
// at (30, 160), at least half in the well's ground. A window not yet mapped
// (the window manager maps it) or not yet drawn shows none of it.
bool editorShows (const ScreenReader& screen, const DrillHost& host)
{
    return shareNear (screen, host, 30.0, 160.0, 690.0, 530.0, wellGround, 2) >= 0.5;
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

// Whether the main menu shows: a third of a strip at the right of the editor,
// below the menu button, in the plate's colour, where the rail shows little of it.
bool menuShows (const ScreenReader& screen, const DrillHost& host)
{
    return shareNear (screen, host, 900.0, 60.0, 980.0, 200.0, menuPlate, 3) >= 1.0 / 3.0;
}

double depthCut (const DrillHost& host)
{
    return reso::depthcurve::cutDb (reso::depthcurve::kSoftDb, host.value ("depth"));
}

// A quick double-click on DEPTH's readout once the editor shows; what went
// wrong, or empty once the entry shows on the screen.
std::string openDepthEntry (const EntryPerson& person)
{
    const auto& [pointer, keyboard, screen, host] = person;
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
    return "";
}

// After `action`: what is wrong with the host's DEPTH and the entry, or empty
// once the host reads DEPTH at `cutDb` and the entry has closed.
std::string committedAndClosed (const EntryPerson& person, const std::string& action, double cutDb)
{
    const auto& host = person.host;
    const bool reached = turnUntil (host, nowMs() + deadlineMs, [&] { return std::abs (depthCut (host) - cutDb) < 0.01; });
    const bool closed = turnUntil (host, nowMs() + (reached ? deadlineMs : 0.0), [&] { return ! entryShows (person.screen, host); });
    if (reached && closed)
        return "";
    char cut[80];
    std::snprintf (cut, sizeof cut, "the host reads DEPTH at -%.2f dB, not -%.2f dB", depthCut (host), cutDb);
    return action + ": " + (reached ? "" : std::string (cut) + (closed ? "" : "; ")) + (closed ? "" : "the entry stays open");
}

template <typename Round, std::size_t count, typename RunInChild>
EntryTally tally (const Round (&rounds)[count], RunInChild&& runInChild)
{
    EntryTally outcomes;
    outcomes.rounds = (int) count;
    for (const auto& round : rounds)
    {
        const auto outcome = runInChild (round);
        if (outcome.signal == 0 && outcome.message.empty())
            continue;
        ++outcomes.failed;
        outcomes.faults += "\n  " + (outcome.signal != 0 ? "killed by " + std::string (strsignal (outcome.signal)) : outcome.message);
    }
    return outcomes;
}
} // namespace

std::string typeIntoDepth (const EntryPerson& person, const std::string& typed, double cutDb)
{
    if (const auto problem = openDepthEntry (person); ! problem.empty())
        return problem;
    if (! person.keyboard.typeLine (typed))
        return "\"" + typed + "\" could not be typed on the keymap";
    return committedAndClosed (person, "typed \"" + typed + "\" and Return", cutDb);
}

std::string typeThenPressAway (const EntryPerson& person, const PressPlace& place)
{
    if (const auto problem = openDepthEntry (person); ! problem.empty())
        return problem;
    const auto& [pointer, keyboard, screen, host] = person;
    if (! keyboard.type ("-5"))
        return "\"-5\" could not be typed on the keymap";
    if (menuShows (screen, host))
        return "the menu shows before the press";
    int x = 0, y = 0;
    host.toScreen (place.canvasX, place.canvasY, x, y);
    pointer.moveTo (x, y);
    pointer.press();
    pointer.release();
    const auto action = "typed \"-5\" and pressed on the " + std::string (place.name);
    if (! place.opensMenu)
        return committedAndClosed (person, action, 5.0);
    // The menu opens over DEPTH's box: an entry left open shows once Escape
    // has closed the menu again.
    if (! turnUntil (host, nowMs() + deadlineMs, [&] { return menuShows (screen, host); }))
        return action + ": the menu did not open";
    if (! keyboard.escape() || ! turnUntil (host, nowMs() + deadlineMs, [&] { return ! menuShows (screen, host); }))
        return action + ": Escape did not close the menu";
    return committedAndClosed (person, action, 5.0);
}

EntryTally typeRoundsUnderWindowManager (const std::function<std::string (const EntryRound&)>& typeOnce)
{
    const EntryRound rounds[] { { "-5", 5.0 }, { "-3", 3.0 }, { "-6", 6.0 }, { "-2", 2.0 }, { "-4.5", 4.5 } };
    return tally (rounds, [&] (const EntryRound& round) {
        return inChildUnderWindowManager ([&] { return typeOnce (round); }, 300000);
    });
}

EntryTally pressRoundsWithoutWindowManager (const std::function<std::string (const PressPlace&)>& pressOnce)
{
    const PressPlace places[] { { "spectrum", 200.0, 300.0, false }, { "menu button", 977.0, 20.0, true } };
    return tally (places, [&] (const PressPlace& place) {
        return inChildOnOwnDisplay ([&] { return pressOnce (place); }, 300000);
    });
}
} // namespace kirne::test

