#include "QuickstartSeen.h"
#include "Screenshot.h"
#include "WindowInput.h"

#include <cmath>
#include <functional>
#include <string>

namespace
{
using kirne::test::runLoopUntil;

// A press with DEPTH's value entry open and a cut typed, with no Return, and
// nothing that moves the keyboard focus on a click, as where no window
// manager does. The press goes through the editor's window.
struct PressPlace
{
    const char* name;
    juce::Point<float> at; // on the canvas
    const char* typed;
    bool closes;
    // The cut DEPTH must read after the press: the typed one, or as it was.
    bool commits;
    // What the press itself did wrong; empty when it did its own part.
    std::function<std::string (reso::RureRuvodu&)> own;
};

void PrintTo (const PressPlace& row, std::ostream* out)
{
    *out << row.name;
}

std::string nothing (reso::RureRuvodu&)
{
    return "";
}

class PressAwayFromEntry : public kirne::test::WindowInputFixture, public ::testing::WithParamInterface<PressPlace>
{
protected:
    void SetUp() override { ASSERT_TRUE (kirne::test::markQuickstartSeen (home.path().getFullPathName().toStdString())); }

    static double depthCut (reso::RureRuvodu& e)
    {
        auto& depth = *e.processor.apvts.getParameter ("depth");
        return e.rail->depthDbAt (depth.convertFrom0to1 (depth.getValue()));
    }
};

TEST_P (PressAwayFromEntry, CommitsAndClosesOutsideTheBoxOnly)
{
    const auto& row = GetParam();
    auto& e = openEditor();
    auto& peer = showFocused (e);
    const auto before = depthCut (e);
    ASSERT_GT (std::abs (before - 5.0), 0.1);
    ASSERT_LT (plain ("delta"), 0.5f);

    const juce::Point<float> readout { 876.0f, 108.0f };
    click (peer, e, readout);
    click (peer, e, readout);
    ASSERT_TRUE (runLoopUntil ([&] { return e.valueEntry.isVisible(); })) << "the double-click did not open the entry";
    // The person sees the entry open before typing, and types before pressing.
    ASSERT_TRUE (kirne::test::runPostedMessages());
    type (peer, row.typed);
    ASSERT_TRUE (kirne::test::runPostedMessages());
    click (peer, e, row.at);

    const auto wanted = row.commits ? 5.0 : before;
    const auto entryWrong = [&]() -> std::string {
        if (e.valueEntry.isVisible() == row.closes)
            return row.closes ? "the entry is still open" : "the entry closed";
        if (const auto cut = depthCut (e); std::abs (cut - wanted) > 1e-4)
            return "DEPTH cuts " + std::to_string (cut) + " dB, not " + std::to_string (wanted);
        return "";
    };
    std::string wrong;
    const auto settled = [&] {
        wrong = entryWrong();
        if (wrong.empty())
            wrong = row.own (e);
        return wrong.empty();
    };

    if (row.closes)
        EXPECT_TRUE (runLoopUntil (settled)) << wrong;
    else
        EXPECT_TRUE (kirne::test::runPostedMessages() && settled()) << wrong;

    // The picture as a person sees it once the intro has played and the rail
    // shows what the press left.
    dravik::ui::intro::Frame veil;
    EXPECT_TRUE (runLoopUntil ([&] { return ! e.intro.current (veil, e.introLayers.panels.size(), 0) && ! e.rail->tick(); }));
    kirne::test::saveScreenshot (e.createComponentSnapshot (e.getLocalBounds()), "editor",
                                 juce::String ("entry-press-") + row.name + ".png");

    if (! row.closes)
        return;
    // Keys typed next go where they would with no entry open: none reaches a
    // closed entry or opens it again.
    type (peer, "7\n");
    EXPECT_TRUE (kirne::test::runPostedMessages() && (wrong = entryWrong()).empty()) << "typed on: " << wrong;
}

INSTANTIATE_TEST_SUITE_P (
    Places, PressAwayFromEntry,
    ::testing::Values (
        // The box's left end, left of the centred text: the caret goes there.
        PressPlace { "InsideTheBox", { 820.0f, 108.0f }, "-5", false, false,
                     [] (reso::RureRuvodu& e) -> std::string {
                         const auto caret = e.valueEntry.editor.getCaretPosition();
                         return caret == 0 ? "" : "the caret is at " + std::to_string (caret);
                     } },
        PressPlace { "Spectrum", { 200.0f, 300.0f }, "-5", true, true, nothing },
        PressPlace { "DeltaSwitch", { 797.0f, 520.0f }, "-5", true, true,
                     [] (reso::RureRuvodu& e) -> std::string {
                         return e.processor.apvts.getParameter ("delta")->getValue() > 0.5f ? "" : "DELTA did not switch";
                     } },
        PressPlace { "HelpButton", { 949.0f, 20.0f }, "-5", true, true,
                     [] (reso::RureRuvodu& e) -> std::string {
                         return e.quickstart.isVisible() ? "" : "the quick-start card did not open";
                     } },
        PressPlace { "MenuButton", { 977.0f, 20.0f }, "-5", true, true,
                     [] (reso::RureRuvodu& e) -> std::string { return e.menu.isVisible() ? "" : "the menu did not open"; } },
        PressPlace { "LowProtect", { 346.0f, 519.0f }, "-5", true, true, nothing },
        // Text that does not read as a cut closes the entry and writes nothing.
        PressPlace { "UnreadableThenSpectrum", { 200.0f, 300.0f }, "abc", true, false, nothing }),
    [] (const auto& row) { return std::string (row.param.name); });
} // namespace
