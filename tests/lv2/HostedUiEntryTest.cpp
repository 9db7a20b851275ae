#include "EntryDrill.h"
#include "FakeKeyboard.h"
#include "FakePointer.h"
#include "HostWindow.h"
#include "Lv2Host.h"
#include "OpenedUi.h"
#include "QuickstartSeen.h"
#include "ScreenReader.h"
#include "TempHome.h"
#include "UiBinary.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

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
    Lv2Host host (KIRNE_LV2_BUNDLE, KIRNE_LV2_URI);
    const HostWindow parent;
    OpenedUi ui (host, parent);
    if (! ui.problem().empty())
        return ui.problem();
    const std::string display = std::getenv ("DISPLAY");
    FakePointer pointer (display);
    FakeKeyboard keyboard (display);
    const ScreenReader screen (display);
    if (! pointer.isOpen() || ! keyboard.isOpen() || ! screen.isOpen())
        return "no XTest on the display";

    auto next = std::chrono::steady_clock::now();
    DrillHost drillHost;
    drillHost.turn = [&] {
        std::this_thread::sleep_until (next);
        next = std::chrono::steady_clock::now() + std::chrono::microseconds (16667);
        ui.idle();
        host.runBlocks (1);
    };
    drillHost.value = [&] (const char* id) { return savedValue (host, id); };
    drillHost.toScreen = [&] (double canvasX, double canvasY, int& x, int& y) {
        const auto shot = parent.placeOf (ui.widget());
        const double scale = shot.width / (double) reso::sizing::canvasWidth;
        x = shot.x + (int) std::lround (canvasX * scale);
        y = shot.y + (int) std::lround (canvasY * scale);
    };
    return typeIntoDepth (pointer, keyboard, screen, drillHost, round.typed, round.cutDb);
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
