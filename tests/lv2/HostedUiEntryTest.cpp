#include "EntryDrill.h"
#include "FakeKeyboard.h"
#include "HostedUi.h"
#include "QuickstartSeen.h"
#include "ScreenReader.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace kirne::test;

// The UI in a plain LV2 host: the host calls the UI's idle interface from a
// 60 Hz timer and runs audio between; a person works DEPTH's value entry.
std::string inHostedUi (const std::string& home, const std::function<std::string (const EntryPerson&)>& drill)
{
    if (! markQuickstartSeen (home))
        return "the quick-start card could not be marked seen";
    HostedUi hosted;
    if (const auto problem = hosted.problem(); ! problem.empty())
        return problem;
    const std::string display = std::getenv ("DISPLAY");
    FakeKeyboard keyboard (display);
    const ScreenReader screen (display);
    if (! keyboard.isOpen() || ! screen.isOpen())
        return "no XTest on the display";
    return drill ({ hosted.pointer, keyboard, screen, hosted.drillHost() });
}

class HostedUiEntry : public ::testing::Test
{
protected:
    std::string homePath() const { return home.path().getFullPathName().toStdString(); }

    TempHome home;
};

// A quick double-click under a window manager hands the editor its second
// press and release together, and the window manager's focus change with them;
// the entry that opens takes what is typed next all the same. Each round in a
// host of its own, so one that goes wrong leaves the next untouched.
TEST_F (HostedUiEntry, TypedValueReachesTheHostUnderAWindowManager)
{
    const auto tally = typeRoundsUnderWindowManager ([&] (const EntryRound& round) {
        return inHostedUi (homePath(), [&] (const EntryPerson& person) { return typeIntoDepth (person, round.typed, round.cutDb); });
    });
    EXPECT_EQ (tally.failed, 0) << tally.failed << " of " << tally.rounds << " rounds failed:" << tally.faults;
}

// Where no window manager moves the keyboard focus on a click, a press elsewhere
// in the editor still commits what was typed and closes the entry, and does
// its own part too.
TEST_F (HostedUiEntry, PressElsewhereCommitsWithoutAWindowManager)
{
    const auto tally = pressRoundsWithoutWindowManager ([&] (const PressPlace& place) {
        return inHostedUi (homePath(), [&] (const EntryPerson& person) { return typeThenPressAway (person, place); });
    });
    EXPECT_EQ (tally.failed, 0) << tally.failed << " of " << tally.rounds << " presses failed:" << tally.faults;
}
} // namespace
