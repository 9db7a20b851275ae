#include "ChildRun.h"
#include "FakePointer.h"
#include "HostWindow.h"
#include "Lv2Host.h"
#include "OpenedUi.h"
#include "PointerDrill.h"
#include "SanitizerBuild.h"
#include "TempHome.h"
#include "UiBinary.h"
#include "QuickstartSeen.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <thread>

namespace
{
using namespace kirne::test;

// Input reaches the host as fast as a person gives it: the bound the host must
// read each click and drag within, larger where sanitizers slow every paint; an
// input left in Xlib's queue is not handed over at all until the next one.
constexpr double boundMs = sanitizerBuild ? 1000.0 : 150.0;

// The UI in a plain LV2 host that calls its idle interface from a 60 Hz timer,
// as hosts do, and runs audio between; the pointer clicks and drags in it.
std::string drill (const std::string& home)
{
    if (! markQuickstartSeen (home))
        return "the quick-start card could not be marked seen";
    Lv2Host host (KIRNE_LV2_BUNDLE, KIRNE_LV2_URI);
    const HostWindow parent;
    OpenedUi ui (host, parent);
    if (! ui.problem().empty())
        return ui.problem();
    FakePointer pointer (std::getenv ("DISPLAY"));
    if (! pointer.isOpen())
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

    // Drawing, past its first frames.
    const auto drawn = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (parent.wellShareOf (ui.widget()) < 0.5)
    {
        if (std::chrono::steady_clock::now() > drawn)
            return "the display did not draw";
        drillHost.turn();
    }
    const auto outcome = runPointerDrill (pointer, drillHost, 30, 30, boundMs);
    const auto report = "LV2: " + outcome.summary();
    std::fprintf (stderr, "%s\n", report.c_str());
    return outcome.lateClicks + outcome.strandedDrags == 0 ? "" : report;
}

class HostedUiInput : public ::testing::Test
{
protected:
    TempHome home;
};

// Each click and each drag reaches the host at once, though nothing follows it.
TEST_F (HostedUiInput, EveryClickAndDragReachesTheHostWithoutWaitingForTheNextEvent)
{
    const auto outcome = inChildOnOwnDisplay ([&] { return drill (home.path().getFullPathName().toStdString()); }, 600000);
    EXPECT_EQ (outcome.signal, 0) << "the child was killed by " << strsignal (outcome.signal);
    EXPECT_EQ (outcome.message, "");
}
} // namespace
