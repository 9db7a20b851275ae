/*
 * Drives a rail panel with synthetic mouse events and checks what reaches the processor's
 * parameters, its undo history and the panel's own model. The base fixture puts the rail on a
 * canvas and listens to the parameters, so a test can tell a bare change of value from an edit
 * that was begun and ended as a gesture. Model texts lag behind the parameters until
 * refreshModel() or tick() reads them. A second fixture adds a typed value entry, whose commit is
 * applied from a queued message and so needs pump() before the value is read.
 */
#include "PanelFixture.h"

#include "DepthCurves.h"
#include "Motion.h"
#include "RailPanel.h"

#include <gtest/gtest.h>

using reso::chrome::Ctl;

namespace kirne::test
{
namespace
{
class RailPanelTest : public PanelFixture
{
protected:
    RailPanelTest()
    {
        canvas.addAndMakeVisible (*rail);
        for (auto* p : proc->getParameters())
            p->addListener (&gestures);
    }

    // The parameters belong to the processor in the base fixture, which outlives this class's
    // members, so the listener has to be removed before gestures is destroyed.
    ~RailPanelTest() override
    {
        for (auto* p : proc->getParameters())
            p->removeListener (&gestures);
    }

    // Canvas x of a normalised position on a slider's track.
    static float xAt (Ctl c, float position)
    {
        // Expected values below depend on the track length: depth's is 228 px, so one pixel is
        // 1/228 or about 0.0044 of the range, while those of mix and trim are 106 px.
        const auto t = reso::chrome::sliderTrack (c);
        return t.x + position * t.length;
    }

    static float yOf (Ctl c) { return reso::chrome::railHit (c).getCentreY(); }

    GestureCount gestures;
    std::unique_ptr<reso::ui::RailPanel> rail = std::make_unique<reso::ui::RailPanel> (*proc);
};

TEST_F (RailPanelTest, TextsFollowTheParameters)
{
    struct Case
    {
        const char* id;
        float plain;
        std::string reso::chrome::RailModel::*text;
        const char* expected;
    };
    using M = reso::chrome::RailModel;
    // The rounded number decides the format: 9.96 ms rounds to 10.0 and loses its decimal, while
    // 9.94 keeps it as 9.9. In the same way -0.04 becomes 0.0 without a sign, though 0.3 gets a
    // plus. Sharpness is shown times ten, 0.37 as 3.7.
    const Case cases[] = {
        { "depth", 0.0f, &M::depthText, "0.0" },
        { "depth", 0.52f, &M::depthText, "-4.7" }, // 4.686 dB on the soft curve
        { "attack", 9.96f, &M::attackText, "10 MS" },
        { "attack", 9.94f, &M::attackText, "9.9 MS" },
        { "release", 120.0f, &M::releaseText, "120 MS" },
        { "trim", -0.04f, &M::trimText, "0.0 DB" },
        { "trim", 0.3f, &M::trimText, "+0.3 DB" },
        { "mix", 0.5f, &M::mixText, "50 %" },
        { "mix", 0.125f, &M::mixText, "12 %" },
        { "sharpness", 0.37f, &M::sharpnessText, "3.7" },
    };

    for (const auto& c : cases)
    {
        setPlain (c.id, c.plain);
        rail->refreshModel();
        EXPECT_EQ (rail->model.*(c.text), c.expected) << c.id << " " << c.plain;
    }

    // The last depth case left the parameter at 0.52 and the later cases set others. The model's
    // cut is positive; only the text carries the minus sign.
    EXPECT_NEAR (rail->model.depthDb, 4.686, 1e-4);
}

TEST_F (RailPanelTest, SwitchCellsAndFlags)
{
    setPlain ("stereo", 1.0f);
    setPlain ("mode", 1.0f);
    setPlain ("quality", 2.0f);
    setPlain ("bypass", 1.0f);
    rail->refreshModel();
    EXPECT_EQ (rail->model.stereoCell, 0);
    EXPECT_EQ (rail->model.modeCell, 1);
    EXPECT_EQ (rail->model.qualityCell, 2);
    EXPECT_TRUE (rail->model.bypass);
    EXPECT_FALSE (rail->model.delta);
    // Depth is not set in this test, so its default of 0.31 applies, and hard mode has to change
    // the curve it is read through.
    EXPECT_NEAR (rail->model.depthDb, reso::depthcurve::cutDb (reso::depthcurve::kHardDb, 0.31), 1e-6);
}

// The press and the drag event share one point, at 0.9 of the track. Neither may write the value
// or begin a gesture, or a plain click would leave an undo step.
TEST_F (RailPanelTest, ClickWithoutMovingChangesNothing)
{
    const auto before = normal ("depth");
    down (*rail, xAt (Ctl::depth, 0.9f), yOf (Ctl::depth));
    drag (*rail, xAt (Ctl::depth, 0.9f), yOf (Ctl::depth), {}, false);
    up (*rail, xAt (Ctl::depth, 0.9f), yOf (Ctl::depth));
    EXPECT_EQ (normal ("depth"), before);
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (undoSteps(), 0u);
}

TEST_F (RailPanelTest, SmallDragJumpsToThePointerAsOneUndoStep)
{
    const auto y = yOf (Ctl::depth);
    down (*rail, xAt (Ctl::depth, 0.8f), y);
    drag (*rail, xAt (Ctl::depth, 0.8f) + 1.0f, y);
    // The pointer's position counts, not its distance from the old value: 1 px past 0.8 gives 0.8
    // + 0.0044 = 0.8044.
    EXPECT_NEAR (normal ("depth"), 0.8f + 1.0f / 228.0f, 1e-5);
    drag (*rail, xAt (Ctl::depth, 0.6f), y);
    EXPECT_NEAR (normal ("depth"), 0.6f, 1e-5);
    up (*rail, xAt (Ctl::depth, 0.6f), y);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (undoSteps(), 1u);
}

TEST_F (RailPanelTest, FineModeMidDragReanchorsAtATenthOfTheSpeed)
{
    for (auto fine : { shift, ctrl })
    {
        const auto y = yOf (Ctl::mix);
        down (*rail, xAt (Ctl::mix, 0.5f), y);
        drag (*rail, xAt (Ctl::mix, 0.5f) + 2.0f, y);
        const auto anchored = normal ("mix");
        // Fine mode starts with the pointer far from its last place, which only becomes the new
        // anchor; the value stays at 0.5 + 2 / 106, about 0.519.
        drag (*rail, xAt (Ctl::mix, 0.2f), y, fine);
        EXPECT_NEAR (normal ("mix"), anchored, 1e-6) << "no jump when fine mode starts";
        // Half the track at a tenth of the speed: 53 / 106 / 10 = 0.05.
        drag (*rail, xAt (Ctl::mix, 0.2f) + 53.0f, y, fine);
        EXPECT_NEAR (normal ("mix"), anchored + 0.05f, 1e-5);
        up (*rail, xAt (Ctl::mix, 0.9f), y);
    }
}

TEST_F (RailPanelTest, FineFromTheStartDoesNotJump)
{
    const auto before = normal ("trim");
    const auto y = yOf (Ctl::trim);
    down (*rail, xAt (Ctl::trim, 0.6f), y, shift);
    // The first fine drag only sets the anchor, so its own 10.6 px are dropped; the next 10.6 px
    // count as 10.6 / 106 / 10 = 0.01.
    drag (*rail, xAt (Ctl::trim, 0.6f) + 10.6f, y, shift);
    EXPECT_NEAR (normal ("trim"), before, 1e-6);
    drag (*rail, xAt (Ctl::trim, 0.6f) + 21.2f, y, shift);
    EXPECT_NEAR (normal ("trim"), before + 0.01f, 1e-5);
    up (*rail, 0.0f, 0.0f);
}

TEST_F (RailPanelTest, AltClickResetsToTheDefault)
{
    setPlain ("sharpness", 0.9f);
    down (*rail, xAt (Ctl::sharpness, 0.1f), yOf (Ctl::sharpness), alt);
    up (*rail, xAt (Ctl::sharpness, 0.1f), yOf (Ctl::sharpness));
    EXPECT_FLOAT_EQ (normal ("sharpness"), param ("sharpness").getDefaultValue());
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (undoSteps(), 1u);
}

TEST_F (RailPanelTest, WheelStepsOnSlidersOnly)
{
    struct Case
    {
        float dy;
        juce::ModifierKeys mods;
        float change;
    };
    // The sign of dy counts, not its size: 0.5 with shift gives 0.002, a tenth of the usual 0.02,
    // and 0 steps down as -1 does.
    const Case cases[] = { { 1.0f, {}, 0.02f }, { -1.0f, {}, -0.02f }, { 0.0f, {}, -0.02f }, { 0.5f, shift, 0.002f } };

    for (const auto& c : cases)
    {
        setPlain ("mix", 0.5f);
        wheel (*rail, xAt (Ctl::mix, 0.2f), yOf (Ctl::mix), c.dy, c.mods);
        EXPECT_NEAR (normal ("mix"), 0.5f + c.change, 1e-6) << c.dy;
    }

    const auto mode = normal ("mode");
    const auto begins = gestures.begins;
    wheel (*rail, 900.0f, yOf (Ctl::mode), 1.0f);
    EXPECT_EQ (normal ("mode"), mode);
    EXPECT_EQ (gestures.begins, begins);
}

TEST_F (RailPanelTest, StereoRowIsHalfOpen)
{
    // The right edge is excluded: x 969 still picks the last cell, while x 970 leaves the value
    // set just before it alone.
    down (*rail, 969.0f, yOf (Ctl::stereo));
    up (*rail, 969.0f, yOf (Ctl::stereo));
    EXPECT_EQ (param ("stereo").getCurrentValueAsText(), "M/S");

    setPlain ("stereo", 0.0f);
    down (*rail, 970.0f, yOf (Ctl::stereo));
    up (*rail, 970.0f, yOf (Ctl::stereo));
    EXPECT_EQ (plain ("stereo"), 0.0f);

    // The cells map through the table both ways: the first cell is LINK.
    down (*rail, 807.0f, yOf (Ctl::stereo));
    EXPECT_EQ (param ("stereo").getCurrentValueAsText(), "LINK");
}

TEST_F (RailPanelTest, DeltaIsDeadWhileBypassed)
{
    setPlain ("bypass", 1.0f);
    const auto x = 790.0f, y = yOf (Ctl::delta);
    move (*rail, x, y);
    down (*rail, x, y);
    up (*rail, x, y);
    for (int i = 0; i < 60; ++i)
        rail->tick();
    EXPECT_EQ (normal ("delta"), 0.0f);
    EXPECT_EQ (rail->controls[10].hover, 0.0f);
    EXPECT_EQ (rail->controls[10].press, 0.0f);

    setPlain ("bypass", 0.0f);
    move (*rail, x, y + 1.0f);
    move (*rail, x, y);
    down (*rail, x, y);
    up (*rail, x, y);
    EXPECT_EQ (normal ("delta"), 1.0f);
}

TEST_F (RailPanelTest, ButtonsAndSwitchesToggleAsOwnGestures)
{
    down (*rail, 900.0f, yOf (Ctl::bypass));
    up (*rail, 900.0f, yOf (Ctl::bypass));
    EXPECT_EQ (normal ("bypass"), 1.0f);
    down (*rail, 900.0f, yOf (Ctl::bypass));
    up (*rail, 900.0f, yOf (Ctl::bypass));
    EXPECT_EQ (normal ("bypass"), 0.0f);
    // Each bypass click is a gesture, so two are counted, yet it leaves no undo step; the mode and
    // quality clicks below make up both later steps.
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (undoSteps(), 0u) << "bypass is no edit";

    down (*rail, 960.0f, yOf (Ctl::mode));
    up (*rail, 960.0f, yOf (Ctl::mode));
    EXPECT_EQ (param ("mode").getCurrentValueAsText(), "HARD");
    down (*rail, 807.0f, yOf (Ctl::quality));
    up (*rail, 807.0f, yOf (Ctl::quality));
    EXPECT_EQ (param ("quality").getCurrentValueAsText(), "LOW LAT");
    EXPECT_EQ (undoSteps(), 2u);
}

TEST_F (RailPanelTest, HoverFollowsThePointerAndTheRelease)
{
    move (*rail, xAt (Ctl::attack, 0.5f), yOf (Ctl::attack));
    EXPECT_EQ (rail->hoverCtl, 3);
    EXPECT_EQ (rail->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    move (*rail, 900.0f, yOf (Ctl::quality));
    EXPECT_EQ (rail->hoverCtl, 9);
    EXPECT_EQ (rail->hoverCell, 1);
    EXPECT_EQ (rail->controls[3].hoverTarget, 0.0f);
    EXPECT_EQ (rail->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // A drag that ends off the rail leaves nothing hovered.
    down (*rail, xAt (Ctl::depth, 0.5f), yOf (Ctl::depth));
    // No move over depth came before the press, so the hover still names quality (9) while depth
    // is held.
    rail->mouseExit (event (*rail, { 700.0f, 10.0f }));
    EXPECT_EQ (rail->hoverCtl, 9) << "exit does nothing while a control is held";
    // The release works out the hover from its own position, and (1000, 10) lies on no control.
    up (*rail, 1000.0f, 10.0f);
    EXPECT_EQ (rail->hoverCtl, -1);
    EXPECT_EQ (rail->controls[0].hoverTarget, 0.0f);
    EXPECT_EQ (rail->controls[0].pressTarget, 0.0f);
}

TEST_F (RailPanelTest, TickRepaintsOnlyOnChange)
{
    EXPECT_TRUE (rail->tick());
    EXPECT_FALSE (rail->tick());
    setPlain ("trim", 3.0f);
    EXPECT_EQ (rail->model.trimText, "0.0 DB");
    EXPECT_TRUE (rail->tick());
    EXPECT_EQ (rail->model.trimText, "+3.0 DB");
    EXPECT_FALSE (rail->tick());

    move (*rail, 900.0f, yOf (Ctl::bypass));
    int ticks = 0;
    // Ticks until the hover settles; the cap of 100 keeps an easing that never ends from hanging
    // the test.
    while (rail->tick() && ticks < 100)
        ++ticks;
    EXPECT_GT (ticks, 3) << "the hover eases in over several frames";
    EXPECT_EQ (rail->controls[11].hover, 1.0f);
}

TEST_F (RailPanelTest, ReduceMotionSnaps)
{
    rail->tick();
    const auto steps = dravik::ui::motion::detail::counter().load();
    // The setting is process-wide, so it is turned off again below, or later tests would snap too.
    // A failed EXPECT does not leave the test, so that line is reached.
    dravik::ui::motion::setReduced (true);
    move (*rail, 900.0f, yOf (Ctl::bypass));
    EXPECT_TRUE (rail->tick()) << "the hover change itself is dirty";
    EXPECT_EQ (rail->controls[11].hover, 1.0f);
    EXPECT_EQ (dravik::ui::motion::detail::counter().load(), steps + 1);
    EXPECT_FALSE (rail->tick());
    dravik::ui::motion::setReduced (false);

    dravik::ui::motion::setStill (canvas, true);
    move (*rail, 0.0f, 0.0f);
    rail->tick();
    EXPECT_EQ (rail->controls[11].hover, 0.0f);
    dravik::ui::motion::setStill (canvas, false);
}

TEST_F (RailPanelTest, ClosingMidDragEndsTheGesture)
{
    const auto y = yOf (Ctl::depth);
    down (*rail, xAt (Ctl::depth, 0.5f), y);
    drag (*rail, xAt (Ctl::depth, 0.7f), y);
    EXPECT_EQ (proc->editState.gestureDepth, 1);
    // Destroying the rail acts out a window closed with the button held. The gesture has to end
    // there, or gestureDepth would stay at 1 with no release left to lower it.
    rail.reset();
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (proc->editState.gestureDepth, 0);
    EXPECT_EQ (undoSteps(), 1u);

    rail = std::make_unique<reso::ui::RailPanel> (*proc);
    canvas.addAndMakeVisible (*rail);
    down (*rail, xAt (Ctl::depth, 0.5f), y);
    drag (*rail, xAt (Ctl::depth, 0.2f), y);
    up (*rail, xAt (Ctl::depth, 0.2f), y);
    EXPECT_EQ (undoSteps(), 2u);
}

class RailEntryTest : public RailPanelTest
{
protected:
    RailEntryTest() { rail->valueEntry = &entry; }
    ~RailEntryTest() override
    {
        // The entry is destroyed before the rail and the canvas, which sit in base classes, so it
        // is closed without a commit and taken off the canvas first. The rail may already be gone
        // here.
        entry.close (false);
        canvas.removeChildComponent (&entry);
    }

    void type (Ctl c, const juce::String& text)
    {
        rail->openEntry (c);
        ASSERT_TRUE (entry.isVisible());
        entry.editor.setText (text);
        entry.close (true);
        pump();
    }

    dravik::ui::DravikValueEntry entry;
};

TEST_F (RailEntryTest, DepthTypedAsPercentOrDecibels)
{
    type (Ctl::depth, "50%");
    EXPECT_NEAR (plain ("depth"), 0.5f, 1e-6);

    setPlain ("mode", 1.0f);
    // A number without a unit means decibels, not percent: 20 ends at full depth, not at 0.2.
    type (Ctl::depth, "20");
    EXPECT_EQ (plain ("depth"), 1.0f);

    setPlain ("mode", 0.0f);
    type (Ctl::depth, "5 dB");
    EXPECT_NEAR (rail->depthDbAt (plain ("depth")), 5.0, 1e-6);
}

TEST_F (RailEntryTest, DepthBetweenTablePointsRoundTrips)
{
    for (auto hard : { 0.0f, 1.0f })
    {
        setPlain ("mode", hard);
        // Typed decibels become a depth by inverting the active curve, so both directions have to
        // interpolate alike between table points, on the soft curve and on the hard one.
        for (auto db : { 0.05f, 1.3f, 3.333f, 6.5f })
            EXPECT_NEAR (rail->depthDbAt (rail->depthToNormalised (db)), db, 1e-6) << db;
    }
}

TEST_F (RailEntryTest, TenthsEntriesScaleThePlainValue)
{
    type (Ctl::selectivity, "7.5");
    EXPECT_NEAR (plain ("selectivity"), 0.75f, 1e-6);
    rail->openEntry (Ctl::sharpness);
    EXPECT_EQ (entry.editor.getText(), "5.0");
}

TEST_F (RailEntryTest, DoubleClickOpensTheFirstControlsEntryOverItsValue)
{
    rail->mouseDoubleClick (event (*rail, { 800.0f, 330.0f }));
    ASSERT_TRUE (entry.isVisible());
    EXPECT_TRUE (entry.editor.getText().endsWith ("ms"));
    entry.close (false);

    rail->mouseDoubleClick (event (*rail, { 856.0f, 330.0f }));
    EXPECT_FALSE (entry.isVisible()) << "between attack and release";

    rail->mouseDoubleClick (event (*rail, { 900.0f, 100.0f }));
    ASSERT_TRUE (entry.isVisible());
    EXPECT_EQ (entry.editor.getText(), juce::String (rail->model.depthText) + " dB");
    // The box spans x 812 to 940 and y 82 to 134, around the click at (900, 100).
    EXPECT_EQ (entry.getBounds(), juce::Rectangle<int> (812, 82, 128, 52));
}

TEST_F (RailPanelTest, NoEntryHandedOverOpensNothing)
{
    rail->mouseDoubleClick (event (*rail, { 900.0f, 100.0f }));
    EXPECT_EQ (canvas.getNumChildComponents(), 1);
}

TEST_F (RailEntryTest, ClosingWithTheEntryOpenCommitsNothing)
{
    const auto before = normal ("attack");
    rail->openEntry (Ctl::attack);
    entry.editor.setText ("100");
    // The rail goes first and the commit comes after it, so the entry must not call back into the
    // destroyed rail.
    rail.reset();
    entry.close (true);
    pump();
    EXPECT_EQ (normal ("attack"), before);
}

TEST_F (RailEntryTest, QueuedApplyAfterClosingDoesNothing)
{
    const auto before = normal ("attack");
    rail->openEntry (Ctl::attack);
    entry.editor.setText ("100");
    entry.close (true);
    // Here the commit is already queued when the rail goes; its message runs in pump() and must do
    // nothing without the rail.
    rail.reset();
    pump();
    EXPECT_EQ (normal ("attack"), before);
}
} // namespace
} // namespace kirne::test
