#include "EntryDrill.h"
#include "FakeKeyboard.h"
#include "FakePointer.h"
#include "HostedEditorWindow.h"
#include "QuickstartSeen.h"
#include "ScreenReader.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace kirne::test;

// The built VST3 hosted by the framework while audio plays, its editor in a
// host's framed window; the host's message loop runs the plug-in's run loop.
// A person works DEPTH's value entry.
std::string inHostedEditor (const juce::File& home, const std::function<std::string (const EntryPerson&)>& drill)
{
    if (! markQuickstartSeen (home.getFullPathName().toStdString()))
        return "the quick-start card could not be marked seen";
    HostedEditorWindow hosted (home, juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowAppearsOnTaskbar);
    if (! hosted.problem().empty())
        return hosted.problem();
    const std::string display = std::getenv ("DISPLAY");
    FakePointer pointer (display);
    FakeKeyboard keyboard (display);
    const ScreenReader screen (display);
    const auto report = pointer.isOpen() && keyboard.isOpen() && screen.isOpen()
                      ? drill ({ pointer, keyboard, screen, hosted.drillHost() })
                      : "no XTest on the display";
    return hosted.closeEditor (report);
}

class HostedEditorEntry : public ::testing::Test
{
protected:
    TempHome home;
};

// A quick double-click under a window manager hands the editor its second
// press and release together, and the window manager's focus change with them;
// the entry that opens takes what is typed next all the same. Each round in a
// host of its own, so one that goes wrong leaves the next untouched.
TEST_F (HostedEditorEntry, TypedValueReachesTheHostUnderAWindowManager)
{
    const auto tally = typeRoundsUnderWindowManager ([&] (const EntryRound& round) {
        return inHostedEditor (home.path(), [&] (const EntryPerson& person) { return typeIntoDepth (person, round.typed, round.cutDb); });
    });
    EXPECT_EQ (tally.failed, 0) << tally.failed << " of " << tally.rounds << " rounds failed:" << tally.faults;
}

// Where no window manager moves the keyboard focus on a click, a press elsewhere
// in the editor still commits what was typed and closes the entry, and does
// its own part too.
TEST_F (HostedEditorEntry, PressElsewhereCommitsWithoutAWindowManager)
{
    const auto tally = pressRoundsWithoutWindowManager ([&] (const PressPlace& place) {
        return inHostedEditor (home.path(), [&] (const EntryPerson& person) { return typeThenPressAway (person, place); });
    });
    EXPECT_EQ (tally.failed, 0) << tally.failed << " of " << tally.rounds << " presses failed:" << tally.faults;
}
} // namespace
