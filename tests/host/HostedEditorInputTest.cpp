#include "ChildRun.h"
#include "FakePointer.h"
#include "GLThreadUse.h"
#include "HostedEditorWindow.h"
#include "PointerDrill.h"
#include "QuickstartSeen.h"
#include "RunLoopUntil.h"
#include "SanitizerBuild.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace
{
using namespace kirne::test;

// Input reaches the host as fast as a person gives it: the bound the host must
// read each click and drag within, larger where sanitizers slow every paint; an
// input left in Xlib's queue is not handed over at all until the next one.
constexpr double boundMs = sanitizerBuild ? 1000.0 : 150.0;

// The built VST3 hosted by the framework while audio plays, its editor in a
// host's window; the host's message loop runs the plug-in's run loop, as a
// VST3 host's does. The pointer clicks and drags in the editor.
std::string drill (const juce::File& home)
{
    if (! markQuickstartSeen (home.getFullPathName().toStdString()))
        return "the quick-start card could not be marked seen";
    HostedEditorWindow hosted (home, 0);
    if (! hosted.problem().empty())
        return hosted.problem();
    std::string report;
    FakePointer pointer (std::getenv ("DISPLAY"));
    const auto drawing = [] { return GLThreadUse::now().renderWakes >= 10; };
    if (! pointer.isOpen())
        report = "no XTest on the display";
    else if (! runLoopUntil (drawing))
        report = "the display does not draw through OpenGL";
    else
    {
        const auto outcome = runPointerDrill (pointer, hosted.drillHost(), 30, 30, boundMs);
        std::fprintf (stderr, "VST3: %s\n", outcome.summary().c_str());
        if (outcome.lateClicks + outcome.strandedDrags > 0)
            report = "VST3: " + outcome.summary();
    }
    return hosted.closeEditor (report);
}

class HostedEditorInput : public ::testing::Test
{
protected:
    TempHome home;
};

// Each click and each drag reaches the host at once, though nothing follows it.
TEST_F (HostedEditorInput, EveryClickAndDragReachesTheHostWithoutWaitingForTheNextEvent)
{
    const auto outcome = inChildOnOwnDisplay ([&] { return drill (home.path()); }, 600000);
    EXPECT_EQ (outcome.signal, 0) << "the child was killed by " << strsignal (outcome.signal);
    EXPECT_EQ (outcome.message, "");
}
} // namespace
