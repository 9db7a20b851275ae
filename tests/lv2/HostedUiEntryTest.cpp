#include "EntryDrill.h"
#include "FakeKeyboard.h"
#include "HostedUi.h"
#include "QuickstartSeen.h"
#include "ScreenReader.h"
#include "TempHome.h"

#include <gtest/gtest.h>

namespace
{
using namespace kirne::test;

// The UI in a plain LV2 host under a window manager: the host calls the UI's
// idle interface from a 60 Hz timer and runs audio between; a person
// double-clicks DEPTH's readout and types a cut.
std::string typeOnce (const std::string& home, const EntryRound& round)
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
    return typeIntoDepth (hosted.pointer, keyboard, screen, hosted.drillHost(), round.typed, round.cutDb);
}

class HostedUiEntry : public ::testing::Test
{
protected:
    TempHome home;
};

// A quick double-click under a window manager hands the editor its second
// press and release together, and the window manager's focus change with them;
// the entry that opens takes what is typed next all the same. Each round in a
// host of its own, so one that goes wrong leaves the next untouched.
TEST_F (HostedUiEntry, TypedValueReachesTheHostUnderAWindowManager)
{
    const auto tally = typeRoundsUnderWindowManager (
        [&] (const EntryRound& round) { return typeOnce (home.path().getFullPathName().toStdString(), round); });
    EXPECT_EQ (tally.failed, 0) << tally.failed << " of " << tally.rounds << " rounds failed:" << tally.faults;
}
} // namespace
