#include "ChildRun.h"
#include "HostedUi.h"
#include "PointerDrill.h"
#include "SanitizerBuild.h"
#include "TempHome.h"
#include "QuickstartSeen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>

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
    HostedUi hosted;
    if (const auto problem = hosted.problem(); ! problem.empty())
        return problem;
    const auto drillHost = hosted.drillHost();

    // Drawing, past its first frames.
    const auto drawn = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (hosted.parent.wellShareOf (hosted.ui.widget()) < 0.5)
    {
        if (std::chrono::steady_clock::now() > drawn)
            return "the display did not draw";
        drillHost.turn();
    }
    const auto outcome = runPointerDrill (hosted.pointer, drillHost, 30, 30, boundMs);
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
