/*
 * Works the whole editor by mouse at two window widths: it opens the browser, loads a preset,
 * switches slots, steps to the next preset, then undoes and redoes. Clicks are given as canvas
 * points and scaled to window pixels, so a wrong scale or a covering overlay fails the test. The
 * processor's sound values, not the picture, tell whether a step worked.
 */
#include "EditorFixture.h"
#include "WindowSizing.h"

namespace
{
using reso::chrome::Ctl;
using reso::chrome::stripHit;

// The editor on the desktop, driven by mouse events sent to whatever component
// lies under a window pixel, so the canvas scaling and the overlay order count.
class RealEditor : public kirne::test::EditorFixture, public ::testing::WithParamInterface<int>
{
protected:
    void click (reso::RureRuvodu& e, juce::Point<float> canvas)
    {
        // The canvas is 1000 units wide, so in a window 1280 wide canvas x 500 becomes pixel 640.
        const auto window = canvas * ((float) e.getWidth() / 1000.0f);
        auto* target = e.getComponentAt (window.toInt());
        ASSERT_NE (target, nullptr);
        ASSERT_TRUE (e.content->isParentOf (target)) << "a card over the canvas took the click";
        const auto local = target->getLocalPoint (&e, window);
        auto& source = *juce::Desktop::getInstance().getMouseSource (0);
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent down (source, local, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, target, target, now, local, now, 1, false);
        target->mouseDown (down);
        const juce::MouseEvent up (source, local, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, target, target, now,
                                   local, now, 1, false);
        target->mouseUp (up);
    }

    std::vector<float> values()
    {
        std::vector<float> out;
        for (const auto& v : proc->currentSoundValues())
            out.push_back (v.v);
        return out;
    }

    bool sameAs (const reso::PresetEntry& entry)
    {
        // The tolerance grows with the value: 0.001 up to a magnitude of 1, but 12 for 12000. An
        // entry without values would match any sound, which is why the test also checks their
        // count.
        for (const auto& v : entry.values)
            if (std::abs (plain (v.id.toRawUTF8()) - v.v) > 1e-3f * std::max (1.0f, std::abs (v.v)))
                return false;
        return true;
    }
};

TEST_P (RealEditor, BrowsesLoadsAndComparesThroughTheScaledCanvas)
{
    // A returning user: the first-run card opens once the intro's 1.25 s have
    // passed by the wall clock, which one slow paint on a loaded machine can
    // take up while the window first shows, and then it covers the browser.
    ASSERT_TRUE (productFile ("quickstart.seen").create().wasOk());
    auto& e = openEditor();
    e.setSize (GetParam(), reso::sizing::heightFor (GetParam()));
    e.addToDesktop (0);
    e.setVisible (true);
    e.view->chooseRenderer (true);
    pump (100);

    click (e, stripHit (Ctl::presetName).getCentre());
    ASSERT_TRUE (e.browser->isVisible());

    const int vocals = e.browser->folders.indexOf ("VOCALS");
    ASSERT_GE (vocals, 0);
    // Rows are 26 high and start at y 113, and 13 more aims at the middle: folder index 2 gives
    // 113 + 52 + 13 = 178.
    click (e, { 300.0f, 113.0f + 26.0f * (float) vocals + 13.0f });
    const int soft = proc->presetBank.indexOf ("VOCALS", "SIBILANT SOFT");
    int row = -1;
    for (size_t r = 0; r < e.browser->rows.size(); ++r)
        if (e.browser->rows[r].index == soft)
            row = (int) r;
    ASSERT_GE (row, 0);
    // firstRow is the scroll offset of the list: row 7 with firstRow 2 is clicked at y 113 + 130 +
    // 13 = 256.
    click (e, { 500.0f, 113.0f + 26.0f * (float) (row - e.browser->firstRow) + 13.0f });
    const auto& entry = proc->presetBank.entries[(size_t) soft];
    EXPECT_EQ (entry.values.size(), 30u);
    EXPECT_TRUE (sameAs (entry));
    EXPECT_EQ (e.strip->model.presetName, "SIBILANT SOFT");
    EXPECT_TRUE (e.browser->isVisible());

    e.browser->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (e.browser->isVisible());

    click (e, stripHit (Ctl::slotB).getCentre());
    EXPECT_TRUE (proc->editState.slotBActive());
    click (e, stripHit (Ctl::nextPreset).getCentre());
    EXPECT_FALSE (sameAs (entry));
    const auto next = values();

    click (e, stripHit (Ctl::undo).getCentre());
    // Slot B began with the same sound as slot A, so undoing the preset step there brings the
    // loaded entry back.
    EXPECT_TRUE (sameAs (entry));
    click (e, stripHit (Ctl::redo).getCentre());
    const auto redone = values();
    ASSERT_EQ (redone.size(), next.size());
    for (size_t i = 0; i < next.size(); ++i)
        EXPECT_NEAR (redone[i], next[i], 1e-3f * std::max (1.0f, std::abs (next[i]))) << i;

    click (e, stripHit (Ctl::slotA).getCentre());
    EXPECT_FALSE (proc->editState.slotBActive());
    // The steps made in slot B must not reach slot A, which still holds the preset loaded before
    // the switch.
    EXPECT_TRUE (sameAs (entry));
}

INSTANTIATE_TEST_SUITE_P (Widths, RealEditor, ::testing::Values (1000, 1280));
} // namespace
