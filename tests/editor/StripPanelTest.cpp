/*
 * Checks the strip first alone, with mouse events handed straight to its handlers, then inside a
 * full editor, where onHit is called directly to see what a hit does to the processor, the slots
 * and the browser. A press on a control reports it through onHit, while setState() fills the model
 * and marks the strip dirty if something changed. tick() moves the hover and press amounts towards
 * their targets and returns whether a repaint is due.
 */
#include "EditorFixture.h"
#include "Motion.h"
#include "StripPanel.h"

namespace
{
using reso::chrome::Ctl;
using reso::chrome::stripHit;
using reso::ui::StripPanel;

juce::Point<float> centreOf (Ctl c)
{
    return stripHit (c).getCentre();
}

// Sends a mouse event at a canvas point to the strip, which sits at the canvas origin.
juce::MouseEvent at (StripPanel& strip, juce::Point<float> p)
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto now = juce::Time::getCurrentTime();
    return { source, p, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &strip, &strip, now, p, now, 1, false };
}

TEST (StripPanel, UnavailableUndoAndRedoAreNotControls)
{
    StripPanel strip;
    // The third and fourth arguments make undo and redo available. While they are false both
    // points answer -1, as empty space does, so they neither light up, change the cursor nor
    // report a hit.
    strip.setState ({}, {}, false, false, false, false);
    EXPECT_EQ (strip.hitAt (centreOf (Ctl::undo)), -1);
    EXPECT_EQ (strip.hitAt (centreOf (Ctl::redo)), -1);
    EXPECT_EQ (strip.hitAt (centreOf (Ctl::copy)), StripPanel::copy);
    EXPECT_EQ (strip.hitAt ({ 500.0f, 39.5f }), -1);

    int hits = 0;
    strip.onHit = [&] (StripPanel::Hit) { ++hits; };
    strip.mouseMove (at (strip, centreOf (Ctl::undo)));
    strip.mouseDown (at (strip, centreOf (Ctl::undo)));
    EXPECT_EQ (hits, 0);
    EXPECT_EQ (strip.hovered, -1);
    EXPECT_EQ (strip.pressed, -1);
    EXPECT_EQ (strip.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    strip.setState ({}, {}, true, true, false, false);
    EXPECT_EQ (strip.hitAt (centreOf (Ctl::undo)), StripPanel::undo);
    EXPECT_EQ (strip.hitAt (centreOf (Ctl::redo)), StripPanel::redo);
}

TEST (StripPanel, StateDefaultsAndDirtyOnlyOnChange)
{
    StripPanel strip;
    strip.setState ({}, {}, false, false, false, false);
    EXPECT_EQ (strip.model.folder, "FACTORY");
    EXPECT_EQ (strip.model.presetName, "INIT");
    EXPECT_TRUE (strip.tick());
    EXPECT_FALSE (strip.tick()); // idle
    // The empty names above were filled in as FACTORY and INIT, so passing those same words is no
    // change and must not cause a repaint.
    strip.setState ("FACTORY", "INIT", false, false, false, false);
    EXPECT_FALSE (strip.dirty);
    strip.setState ("FACTORY", "INIT", false, false, false, true);
    EXPECT_TRUE (strip.dirty);
}

TEST (StripPanel, PressDragOffAndReleaseLeavesNothingLit)
{
    // With a move first, and without one: a click right after an overlay
    // closes under a still pointer reaches the strip as a bare press.
    for (const bool movedFirst : { true, false })
    {
        StripPanel strip;
        int hit = -1;
        strip.onHit = [&] (StripPanel::Hit h) { hit = h; };
        if (movedFirst)
        {
            strip.mouseMove (at (strip, centreOf (Ctl::slotB)));
            EXPECT_EQ (strip.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
        }
        strip.mouseDown (at (strip, centreOf (Ctl::slotB)));
        EXPECT_EQ (hit, StripPanel::slotB) << movedFirst; // on the press
        EXPECT_EQ (strip.hovered, StripPanel::slotB) << movedFirst;
        strip.mouseExit (at (strip, { 500.0f, 100.0f }));
        EXPECT_EQ (strip.hovered, StripPanel::slotB) << movedFirst; // held: the exit waits
        strip.mouseUp (at (strip, { 500.0f, 100.0f }));
        EXPECT_EQ (strip.hovered, -1) << movedFirst;
        EXPECT_EQ (strip.pressed, -1) << movedFirst;
        // The ticks give the easing time to finish. The comparison below is exact, so the amounts
        // have to land on zero, not just come near it.
        for (int i = 0; i < 200; ++i)
            strip.tick();
        for (int k = 0; k < StripPanel::count; ++k)
        {
            EXPECT_EQ (strip.hover[(size_t) k], 0.0f) << movedFirst << " " << k;
            EXPECT_EQ (strip.press[(size_t) k], 0.0f) << movedFirst << " " << k;
        }
    }
}

TEST (StripPanel, ReduceMotionSnapsWithOneRepaintPerChange)
{
    StripPanel strip;
    // A new strip is dirty; this tick uses up that repaint, so the next true comes from the hover
    // alone.
    strip.tick();
    dravik::ui::motion::setReduced (true);
    strip.mouseMove (at (strip, centreOf (Ctl::copy)));
    EXPECT_TRUE (strip.tick());
    EXPECT_EQ (strip.hover[StripPanel::copy], 1.0f);
    // hover is indexed by the strip's own hit numbers and model.hot by Ctl, so the amount has to
    // arrive under both.
    EXPECT_EQ (strip.model.hot[(size_t) Ctl::copy].mode.hover, 1.0f);
    EXPECT_FALSE (strip.tick());
    dravik::ui::motion::setReduced (false);

    // Eased: several repaints until the amount settles.
    strip.mouseMove (at (strip, { 500.0f, 100.0f }));
    int repaints = 0;
    // There is no cap here: the loop ends because the eased amount reaches its target and tick()
    // turns false.
    while (strip.tick())
        ++repaints;
    EXPECT_GT (repaints, 5);
    EXPECT_EQ (strip.hover[StripPanel::copy], 0.0f);
}

using StripActions = kirne::test::EditorFixture;

TEST_F (StripActions, EachHitActsAndTheLabelSplitsAtTheFirstSeparator)
{
    auto& e = openEditor();
    auto& strip = *e.strip;
    const int soft = proc->presetBank.indexOf ("VOCALS", "SIBILANT SOFT");
    proc->loadPreset (soft);
    // The preset was loaded on the processor directly, so the strip has to be refreshed by hand.
    // After the onHit calls below the model is up to date without it.
    e.refreshStrip();
    EXPECT_EQ (strip.model.folder, "VOCALS");
    EXPECT_EQ (strip.model.presetName, "SIBILANT SOFT");
    EXPECT_TRUE (strip.model.canUndo);

    strip.onHit (StripPanel::next);
    EXPECT_EQ (proc->currentPresetIndex(), soft + 1);
    strip.onHit (StripPanel::previous);
    EXPECT_EQ (proc->currentPresetIndex(), soft);

    // Loading a preset can be undone, so undo makes redo available, and redo uses it up again.
    strip.onHit (StripPanel::undo);
    EXPECT_TRUE (strip.model.canRedo);
    strip.onHit (StripPanel::redo);
    EXPECT_FALSE (strip.model.canRedo);

    strip.onHit (StripPanel::slotB);
    EXPECT_TRUE (strip.model.slotB);
    EXPECT_TRUE (proc->editState.slotBActive());
    strip.onHit (StripPanel::copy);
    EXPECT_TRUE (proc->editState.slotBTouched);
    strip.onHit (StripPanel::slotA);
    EXPECT_FALSE (strip.model.slotB);

    strip.onHit (StripPanel::presetName);
    EXPECT_TRUE (e.browser->isVisible());
    EXPECT_TRUE (strip.model.browserOpen);
    strip.onHit (StripPanel::presetName);
    EXPECT_FALSE (e.browser->isVisible());
    strip.onHit (StripPanel::presetName);
    strip.onHit (StripPanel::settings);
    EXPECT_FALSE (e.browser->isVisible());
    strip.onHit ((StripPanel::Hit) 9);

    // A name that itself contains the separator has to stay whole. Splitting at the last one would
    // give the folder "MY PRESETS / A" and the name "B".
    proc->presetFolder = "MY PRESETS";
    proc->presetName = "A / B";
    e.refreshStrip();
    EXPECT_EQ (strip.model.folder, "MY PRESETS");
    EXPECT_EQ (strip.model.presetName, "A / B");
}
} // namespace
