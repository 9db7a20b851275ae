#include "QuickstartSeen.h"
#include "WindowInput.h"

#include <functional>

namespace
{
using kirne::test::runLoopUntil;

// Under a window manager a click first moves the system's focus to the host's
// window, and the framework takes it back while handling the press; that focus
// gain reaches the editor only after the click has been handled. The framework
// then hands keyboard focus back to whichever component held it at the loss, and
// does not tell the text field the click just focused. These cases replay that
// order through the editor's window, as the window system delivers it, and type
// through the window as a person does once the field shows.
struct HandBack
{
    const char* name;
    // What held keyboard focus before the click, as the person left it.
    std::function<void (reso::RureRuvodu&)> before;
    // The click that focuses a text field: its canvas point, and whether it is
    // the second of a double-click.
    juce::Point<float> at;
    bool doubleClick;
    const char* typed;
    // What is wrong once the typing is done; empty when it did what the person meant.
    std::function<std::string (reso::RureRuvodu&)> done;
};

void PrintTo (const HandBack& row, std::ostream* out)
{
    *out << row.name;
}

class FocusHandBack : public kirne::test::WindowInputFixture, public ::testing::WithParamInterface<HandBack>
{
protected:
    void SetUp() override { ASSERT_TRUE (kirne::test::markQuickstartSeen (home.path().getFullPathName().toStdString())); }
};

TEST_P (FocusHandBack, KeysTypedAfterTheClickReachTheFieldItOpened)
{
    const auto& row = GetParam();
    auto& e = openEditor();
    auto& peer = showFocused (e);
    row.before (e);

    if (row.doubleClick)
        click (peer, e, row.at, false, false);
    click (peer, e, row.at, true, true);
    // The person sees the field open before typing.
    ASSERT_TRUE (kirne::test::runPostedMessages());
    type (peer, row.typed);

    std::string wrong;
    EXPECT_TRUE (runLoopUntil ([&] { return (wrong = row.done (e)).empty(); })) << wrong;
}

INSTANTIATE_TEST_SUITE_P (
    Fields, FocusHandBack,
    ::testing::Values (
        // The double-click's first press leaves focus where the framework puts it.
        HandBack { "DepthReadout", [] (reso::RureRuvodu&) {}, { 876.0f, 108.0f }, true, "-5\n",
                   [] (reso::RureRuvodu& e) -> std::string {
                       if (e.valueEntry.isVisible())
                           return "the value entry is still open";
                       auto& depth = *e.processor.apvts.getParameter ("depth");
                       const auto cut = e.rail->depthDbAt (depth.convertFrom0to1 (depth.getValue()));
                       return std::abs (cut - 5.0) < 1e-4 ? "" : "DEPTH cuts " + std::to_string (cut) + " dB";
                   } },
        // The browser's list held focus; SAVE AS focuses the name field on its press.
        HandBack { "SaveAsName",
                   [] (reso::RureRuvodu& e) {
                       e.strip->onHit (reso::ui::StripPanel::presetName);
                       e.browser->grabKeyboardFocus();
                   },
                   { 405.0f, 416.0f }, false, "MINE\n",
                   [] (reso::RureRuvodu& e) -> std::string {
                       const auto label = e.processor.presetLabel();
                       return label.endsWith ("MINE") ? "" : "the preset is " + label.toStdString();
                   } }),
    [] (const auto& row) { return std::string (row.param.name); });
} // namespace
