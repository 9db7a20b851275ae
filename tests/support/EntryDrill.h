#pragma once

#include "FakeKeyboard.h"
#include "FakePointer.h"
#include "PointerDrill.h"
#include "ScreenReader.h"

#include <functional>
#include <string>

namespace kirne::test
{
// A person typing a cut into DEPTH's value entry: a quick double-click on
// DEPTH's readout, whose second press and release reach the editor together,
// then, once the entry shows on the screen, `typed` and Return in one burst.
// The host must then read DEPTH at `cutDb` on the SOFT curve and the entry must
// have closed. Returns what went wrong; empty when all did as the person meant.
std::string typeIntoDepth (FakePointer& pointer, FakeKeyboard& keyboard, const ScreenReader& screen,
                           const DrillHost& host, const std::string& typed, double cutDb);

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
} // namespace kirne::test
