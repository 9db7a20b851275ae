/*
 * Checks how the editor's panels work together when pressed and dragged in window pixels. Each
 * event is aimed by the framework's own hit search and converted to the coordinates of the
 * component found, so overlays that let presses through, or block them, are tested as well.
 * Results are read from the processor's parameters and undo history and from the visibility of the
 * panels. The last tests close the editor in the middle of an action and check what is left in the
 * processor, which outlives it.
 */
#include "EditorFixture.h"

#include "Screenshot.h"
#include "TopStrip.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

using reso::chrome::Ctl;

namespace kirne::test
{
namespace
{
// The editor driven through window-pixel events: each goes to the component
// the framework would pick, in that component's coordinates.
class EditorPanels : public EditorFixture
{
protected:
    // Visible, so that the framework's hit search enters it.
    reso::RureRuvodu& openShown (int width = 1000)
    {
        auto& e = openEditor();
        e.setVisible (true);
        e.setSize (width, reso::sizing::heightFor (width));
        return e;
    }

    juce::Component* target (juce::Point<float> window)
    {
        // Gives the innermost visible component at the point, or null when the point is outside
        // the editor.
        return editor->getComponentAt (window.roundToInt());
    }

    // Both the current point and the point where the press began are converted, since a handler
    // may work from the distance between them.
    juce::MouseEvent event (juce::Component& c, juce::Point<float> window, bool dragged, juce::Point<float> downAt)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), c.getLocalPoint (editor.get(), window),
                                 {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, c.getLocalPoint (editor.get(), downAt),
                                 now, 1, dragged);
    }

    // A press, a drag in steps and a release, all in window pixels.
    void dragWindow (juce::Point<float> from, juce::Point<float> to)
    {
        // The component is looked up once, at the press, and gets the whole drag even if the
        // pointer leaves it, as the framework does with a real mouse.
        auto* c = target (from);
        ASSERT_NE (c, nullptr);
        c->mouseDown (event (*c, from, false, from));
        for (int i = 1; i <= 4; ++i)
            c->mouseDrag (event (*c, from + (to - from) * ((float) i / 4.0f), true, from));
        c->mouseUp (event (*c, to, true, from));
    }

    void press (juce::Point<float> window)
    {
        auto* c = target (window);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE (c, nullptr);
        c->mouseDown (event (*c, window, false, window));
        c->mouseUp (event (*c, window, false, window));
    }

    // The value in the 0 to 1 range, where the fixture's plain gives it in the parameter's own
    // units.
    float normal (const char* id) { return proc->apvts.getParameter (id)->getValue(); }
};

TEST_F (EditorPanels, SlidersFollowWindowPixelDragsAtAnyWidth)
{
    for (int width : { 1000, 1280 })
    {
        // A new processor starts each width from the defaults and an empty history. It may be
        // replaced only while no editor is open, which the close at the end of the loop ensures.
        proc = std::make_unique<reso::ViziVidudodiv>();
        auto& e = openShown (width);
        const float scale = (float) width / 1000.0f;
        const auto undos = proc->editState.undoStack.size();

        // Track positions are given for a 1000 px wide editor, hence the scale: at 1280 each
        // coordinate is multiplied by 1.28.
        const auto depth = reso::chrome::sliderTrack (Ctl::depth);
        dragWindow (juce::Point<float> (depth.x + 0.5f * depth.length, depth.y) * scale,
                    juce::Point<float> (depth.x + 0.8f * depth.length, depth.y) * scale);
        EXPECT_NEAR (normal ("depth"), 0.8f, 0.01f) << width;
        // The press, four drag steps and release make a single undo step.
        EXPECT_EQ (proc->editState.undoStack.size(), undos + 1);

        const auto low = reso::chrome::lowProtectTrack();
        dragWindow (juce::Point<float> (low.x + 0.9f * low.length, low.y) * scale,
                    juce::Point<float> (low.x + 0.3f * low.length, low.y) * scale);
        // The value follows the pointer's place on the track, not the distance moved: it starts at
        // 1.0, so a drag from 0.9 to 0.3 taken as a distance would end at 0.4.
        EXPECT_NEAR (normal ("low_protect"), 0.3f, 0.01f) << width;
        EXPECT_EQ (proc->editState.undoStack.size(), undos + 2);

        e.strip->onHit (reso::ui::StripPanel::undo);
        // One undo takes back the newest drag only, so the depth set before it stays.
        EXPECT_NEAR (normal ("low_protect"), 1.0f, 1e-6f);
        EXPECT_NEAR (normal ("depth"), 0.8f, 0.01f);
        closeEditor();
    }
}

TEST_F (EditorPanels, OverlaysSwapThroughTheStrip)
{
    auto& e = openShown();
    // At the default width of 1000 these layout points are window pixels as they stand, so they
    // need no scaling.
    const auto presetField = reso::chrome::stripHit (Ctl::presetName).getCentre();
    const auto settings = reso::chrome::stripHit (Ctl::settings).getCentre();

    e.strip->onHit (reso::ui::StripPanel::presetName);
    ASSERT_TRUE (e.browser->isVisible());
    // This press lands while the browser is open, so it reaches the strip only if the browser lets
    // it through.
    press (settings);
    EXPECT_TRUE (e.gear->isVisible());
    EXPECT_FALSE (e.browser->isVisible());

    press (presetField);
    EXPECT_TRUE (e.browser->isVisible());
    EXPECT_FALSE (e.gear->isVisible());

    press (settings);
    // The first press swaps the browser for the settings; the second closes them and does not
    // bring the browser back.
    press (settings);
    EXPECT_FALSE (e.gear->isVisible());
    EXPECT_FALSE (e.browser->isVisible());

    for (bool browserOpen : { true, false })
    {
        if (browserOpen)
            e.strip->onHit (reso::ui::StripPanel::presetName);
        else
            e.gear->open();
        // The help and menu buttons must stay the topmost target whichever overlay is open, or the
        // user could not reach them.
        EXPECT_EQ (target ({ 949.0f, 20.0f }), &e.helpButton) << browserOpen;
        EXPECT_EQ (target ({ 977.0f, 20.0f }), &e.menuButton) << browserOpen;
    }

    press ({ 100.0f, 300.0f });
    EXPECT_FALSE (e.gear->isVisible()) << "a press outside the plate closes";
}

TEST_F (EditorPanels, SettingsRowsDriveTheEditor)
{
    auto& e = openShown();
    e.strip->onHit (reso::ui::StripPanel::settings);
    ASSERT_TRUE (e.gear->isVisible());
    press ({ 600.0f, 59.0f });
    EXPECT_FALSE (e.gear->isVisible());
    EXPECT_TRUE (e.browser->isVisible());
    EXPECT_TRUE (e.browser->userTab);
    EXPECT_TRUE (e.browser->naming);
    EXPECT_EQ (e.browser->status, "NAME IT, ENTER TO SAVE");
    // The suggested name is fully selected, so the first key typed replaces it.
    EXPECT_EQ (e.browser->search.getHighlightedRegion().getLength(), e.browser->search.getText().length());
    // Leaves naming without saving and hides the browser, so that it cannot take the presses that
    // follow.
    e.browser->endNameEntry (false);
    e.browser->setVisible (false);

    // A user preset is in use before the next row is pressed; afterwards none is, and the label is
    // back to INIT.
    ASSERT_TRUE (proc->saveCurrentAsUser ("GONE", false));
    e.refreshStrip();
    e.strip->onHit (reso::ui::StripPanel::settings);
    press ({ 600.0f, 85.0f });
    EXPECT_FALSE (e.gear->isVisible());
    EXPECT_FALSE (proc->isUsingUserPreset (nullptr));
    EXPECT_EQ (proc->presetLabel(), "INIT");

    e.strip->onHit (reso::ui::StripPanel::settings);
    press ({ 600.0f, 120.0f });
    EXPECT_FALSE (e.gear->isVisible());
    EXPECT_TRUE (e.quickstart.isVisible());
}

TEST_F (EditorPanels, ClosingMidDragEndsGestures)
{
    auto& e = openShown();
    const auto depth = reso::chrome::sliderTrack (Ctl::depth);
    const juce::Point<float> from (depth.x + 10.0f, depth.y);
    auto* rail = target (from);
    ASSERT_EQ (rail, e.rail.get());
    // The test sends no release, so the gesture begun here is still open when the editor is
    // closed.
    rail->mouseDown (event (*rail, from, false, from));
    rail->mouseDrag (event (*rail, from + juce::Point<float> (40.0f, 0.0f), true, from));
    EXPECT_EQ (proc->editState.gestureDepth, 1);
    closeEditor();
    // The closing editor has to end the gesture itself, or the processor would be left with one
    // that nothing can end.
    EXPECT_EQ (proc->editState.gestureDepth, 0);
    EXPECT_EQ (proc->editState.undoStack.size(), 1u);

    // The processor is the same one, so its history carries on: the first drag left one step and
    // this one makes it two.
    auto& again = openShown();
    const auto low = reso::chrome::lowProtectTrack();
    const juce::Point<float> at (low.x + 100.0f, low.y);
    auto* slider = target (at);
    ASSERT_EQ (slider, again.lowProtect.get());
    slider->mouseDown (event (*slider, at, false, at));
    slider->mouseDrag (event (*slider, at - juce::Point<float> (50.0f, 0.0f), true, at));
    closeEditor();
    EXPECT_EQ (proc->editState.gestureDepth, 0);
    EXPECT_EQ (proc->editState.undoStack.size(), 2u);
}

TEST_F (EditorPanels, ClosingWithTheEntryOpenOrItsApplyQueuedWritesNothing)
{
    // The editor is not made visible here, which is enough because the entry is opened by a direct
    // call and needs no hit search.
    auto& e = openEditor();
    const auto before = plain ("release");
    e.rail->openEntry (Ctl::release);
    ASSERT_TRUE (e.valueEntry.isVisible());
    e.valueEntry.editor.setText ("500");
    closeEditor();
    pump (50); // a fixed time: it shows that nothing is applied
    EXPECT_EQ (plain ("release"), before);

    auto& again = openEditor();
    again.rail->openEntry (Ctl::release);
    again.valueEntry.editor.setText ("500");
    // Closing with true accepts the text but leaves the write to the message loop. The editor is
    // gone before that loop runs, so the waiting write must come to nothing.
    again.valueEntry.close (true);
    closeEditor();
    pump (50); // a fixed time: it shows that nothing is applied
    EXPECT_EQ (plain ("release"), before);
}
} // namespace
} // namespace kirne::test
