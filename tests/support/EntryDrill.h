#pragma once

#include "FakeKeyboard.h"
#include "FakePointer.h"
#include "PointerDrill.h"
#include "ScreenReader.h"

#include <functional>
#include <string>

namespace kirne::test
{
// What a person at the editor works with: a pointer, a keyboard and the screen,
// and the host the editor runs in.
struct EntryPerson
{
    FakePointer& pointer;
    FakeKeyboard& keyboard;
    const ScreenReader& screen;
    DrillHost host;
};

// A person typing a cut into DEPTH's value entry: a quick double-click on
// DEPTH's readout, whose second press and release reach the editor together,
// then, once the entry shows on the screen, `typed` and Return in one burst.
// The host must then read DEPTH at `cutDb` on the SOFT curve and the entry must
// have closed. Returns what went wrong; empty when all did as the person meant.
std::string typeIntoDepth (const EntryPerson& person, const std::string& typed, double cutDb);

// A place in the editor a person presses with the entry open, in canvas units,
// and whether that press opens the main menu.
struct PressPlace
{
    const char* name;
    double canvasX, canvasY;
    bool opensMenu;
};

// The same double-click and "-5" typed with no Return, then one press at
// `place`: the host must then read DEPTH at 5 dB, the entry must have closed
// and the press must have done its own part; a menu it opens is closed with
// Escape, to see the entry's place again.
std::string typeThenPressAway (const EntryPerson& person, const PressPlace& place);

// One cut typed into DEPTH: the text and the cut in dB the host must then read.
struct EntryRound
{
    const char* typed;
    double cutDb;
};

// How the rounds went: the rounds run, those that failed, and a line for each fault.
struct EntryTally
{
    int rounds = 0;
    int failed = 0;
    std::string faults;
};

// Five rounds of typing a cut, each run by `typeOnce` in a child of its own with
// openbox managing its screen, so one that goes wrong leaves the next untouched;
// a round fails when its child is killed or reports what went wrong.
EntryTally typeRoundsUnderWindowManager (const std::function<std::string (const EntryRound&)>& typeOnce);

// A press on the spectrum and one on the menu button, each run by `pressOnce`
// in a child of its own on an X server no window manager manages, where a
// click moves no keyboard focus.
EntryTally pressRoundsWithoutWindowManager (const std::function<std::string (const PressPlace&)>& pressOnce);
} // namespace kirne::test
