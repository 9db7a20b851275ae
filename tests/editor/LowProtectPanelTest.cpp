/*
 * Drives the low-protect row with synthetic mouse events and checks the parameter, the gestures
 * its listener hears and the undo steps left behind. Values go both ways: a test sets the
 * parameter and calls tick() to refresh the panel's model, or moves the mouse and reads the
 * parameter back. A second fixture adds a text entry for typed values.
 */
#include "PanelFixture.h"

#include "LowProtectPanel.h"

#include <gtest/gtest.h>

namespace kirne::test
{
namespace
{
class LowProtectPanelTest : public PanelFixture
{
protected:
    LowProtectPanelTest()
    {
        // The canvas doesn't own the panel, so a test can destroy the panel in mid-drag and add a
        // new one.
        canvas.addAndMakeVisible (*panel);
        param ("low_protect").addListener (&gestures);
    }

    ~LowProtectPanelTest() override { param ("low_protect").removeListener (&gestures); }

    // Canvas x for a normalised value on a track from 252 to 440: 0.5 gives 346, and -1 gives 64,
    // well left of the track.
    static float xAt (float position) { return 252.0f + 188.0f * position; }

    static constexpr float rowY = 527.0f;
    GestureCount gestures;
    std::unique_ptr<reso::ui::LowProtectPanel> panel = std::make_unique<reso::ui::LowProtectPanel> (*proc);
};

TEST_F (LowProtectPanelTest, ValueTexts)
{
    // 40 is the bottom of the range and reads as OFF, as does 40.5; numbers start at 41. tick()
    // has to report a change even from 40 to 40.5, where the text stays the same.
    const std::pair<float, const char*> cases[] = {
        { 40.0f, "OFF" }, { 40.5f, "OFF" }, { 41.0f, "41 HZ" }, { 250.5f, "250 HZ" }, { 99.7f, "100 HZ" },
    };
    for (const auto& [hz, text] : cases)
    {
        setPlain ("low_protect", hz);
        EXPECT_TRUE (panel->tick());
        EXPECT_EQ (panel->model.text, text) << hz;
    }
    EXPECT_FALSE (panel->tick());
    setPlain ("bypass", 1.0f);
    EXPECT_TRUE (panel->tick());
    EXPECT_TRUE (panel->model.bypassed);
}

TEST_F (LowProtectPanelTest, DragFollowsTheTrackAsOneUndoStep)
{
    down (*panel, xAt (0.5f), rowY);
    // Sent with the dragged flag off, this is no real drag yet, so no gesture may begin.
    drag (*panel, xAt (0.5f), rowY, {}, false);
    EXPECT_EQ (gestures.begins, 0);
    drag (*panel, xAt (0.25f), rowY);
    EXPECT_NEAR (normal ("low_protect"), 0.25f, 1e-5);
    // The first event with shift only sets a new anchor, so these 5 units don't move the value.
    drag (*panel, xAt (0.25f) + 5.0f, rowY, shift);
    EXPECT_NEAR (normal ("low_protect"), 0.25f, 1e-5) << "fine mode re-anchors";
    // 18.8 units past the anchor is a tenth of the 188-unit track, and fine mode takes a tenth of
    // that: 0.25 + 0.01 = 0.26.
    drag (*panel, xAt (0.25f) + 23.8f, rowY, shift);
    EXPECT_NEAR (normal ("low_protect"), 0.26f, 1e-5);
    // Without shift the value follows the pointer's absolute position again, held at 0 beyond the
    // left end.
    drag (*panel, xAt (-1.0f), rowY);
    EXPECT_EQ (normal ("low_protect"), 0.0f);
    up (*panel, xAt (-1.0f), 400.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (undoSteps(), 1u);
    EXPECT_FALSE (panel->hovered) << "released off the row";
    EXPECT_EQ (panel->hoverTarget, 0.0f);
}

TEST_F (LowProtectPanelTest, AltClickAndWheelOnlyOnTheRow)
{
    setPlain ("low_protect", 200.0f);
    // The row takes y from 516 up to but not including 538. These three points lie just outside it
    // and must leave the value and the gesture count alone.
    down (*panel, xAt (0.5f), 510.0f, alt);
    wheel (*panel, xAt (0.5f), 515.9f, 1.0f);
    wheel (*panel, xAt (0.5f), 538.0f, 1.0f);
    EXPECT_EQ (plain ("low_protect"), 200.0f);
    EXPECT_EQ (gestures.begins, 0);

    const auto before = normal ("low_protect");
    // A delta of 0 counts as a step down of 0.02. With ctrl a step is a tenth of that, so one step
    // up afterwards leaves before - 0.02 + 0.002.
    wheel (*panel, xAt (0.5f), 516.0f, 0.0f);
    EXPECT_NEAR (normal ("low_protect"), before - 0.02f, 1e-6);
    wheel (*panel, xAt (0.5f), 537.9f, 1.0f, ctrl);
    EXPECT_NEAR (normal ("low_protect"), before - 0.018f, 1e-6);

    down (*panel, xAt (0.5f), rowY, alt);
    EXPECT_FLOAT_EQ (normal ("low_protect"), param ("low_protect").getDefaultValue());
    // Two wheel steps and the alt-click reset, each a gesture of its own.
    EXPECT_EQ (gestures.begins, 3);
}

TEST_F (LowProtectPanelTest, HoverAndCursor)
{
    move (*panel, xAt (0.5f), rowY);
    EXPECT_TRUE (panel->hovered);
    EXPECT_EQ (panel->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    move (*panel, xAt (0.5f), 505.0f);
    EXPECT_FALSE (panel->hovered);
    EXPECT_EQ (panel->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    down (*panel, xAt (0.5f), rowY);
    panel->mouseExit (event (*panel, { 0.0f, 0.0f }));
    EXPECT_EQ (panel->hoverTarget, 1.0f) << "held while dragging";
    up (*panel, xAt (0.5f), rowY);
    EXPECT_TRUE (panel->hovered);
}

TEST_F (LowProtectPanelTest, ClosingMidDragEndsTheGesture)
{
    down (*panel, xAt (0.5f), rowY);
    drag (*panel, xAt (0.7f), rowY);
    EXPECT_EQ (proc->editState.gestureDepth, 1);
    // Destroying the panel has to close the open gesture, or the depth would stay at 1 and the
    // drag would leave no finished undo step.
    panel.reset();
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (proc->editState.gestureDepth, 0);
    EXPECT_EQ (undoSteps(), 1u);

    setPlain ("low_protect", 100.0f);
    panel = std::make_unique<reso::ui::LowProtectPanel> (*proc);
    canvas.addAndMakeVisible (*panel);
    // A full drag on a new panel adds exactly one more step, so nothing of the interrupted drag
    // lingers.
    down (*panel, xAt (0.5f), rowY);
    drag (*panel, xAt (0.1f), rowY);
    up (*panel, xAt (0.1f), rowY);
    EXPECT_EQ (undoSteps(), 2u);
}

class LowProtectEntryTest : public LowProtectPanelTest
{
protected:
    LowProtectEntryTest() { panel->valueEntry = &entry; }
    ~LowProtectEntryTest() override
    {
        // The entry is destroyed before the panel and the canvas, which belong to base classes, so
        // it is closed and taken off the canvas first.
        entry.close (false);
        canvas.removeChildComponent (&entry);
    }

    // Goes the whole way of a typed value: opens the entry through the panel, replaces its text
    // and closes it with true so that the text is applied.
    void type (const juce::String& text)
    {
        panel->openEntry();
        ASSERT_TRUE (entry.isVisible());
        entry.editor.setText (text);
        entry.close (true);
        pump();
    }

    dravik::ui::DravikValueEntry entry;
};

TEST_F (LowProtectEntryTest, TypedTexts)
{
    // Case and surrounding spaces don't matter, a unit is accepted, and 1.2k, being 1200, ends at
    // the range's top of 250.
    const std::pair<const char*, float> cases[] = {
        { "off", 40.0f }, { " OFF ", 40.0f }, { "Off", 40.0f }, { "120", 120.0f }, { "1.2k", 250.0f }, { "90 Hz", 90.0f },
    };
    for (const auto& [text, hz] : cases)
    {
        setPlain ("low_protect", 200.0f);
        type (text);
        EXPECT_NEAR (plain ("low_protect"), hz, 1e-3) << text;
    }
    panel->tick();
    EXPECT_EQ (panel->model.text, "90 HZ");
}

TEST_F (LowProtectEntryTest, DoubleClickOnTheLabelOpensOverTheValue)
{
    setPlain ("low_protect", 40.0f);
    panel->mouseDoubleClick (event (*panel, { 260.0f, 505.0f }));
    ASSERT_TRUE (entry.isVisible());
    // The box's right edge, 368 + 72 = 440, meets the track's right end.
    EXPECT_EQ (entry.getBounds(), juce::Rectangle<int> (368, 498, 72, 22));
    EXPECT_EQ (entry.editor.getText(), "OFF");
}

TEST_F (LowProtectPanelTest, NoEntryHandedOverOpensNothing)
{
    panel->mouseDoubleClick (event (*panel, { 260.0f, 505.0f }));
    // The one child is the panel itself.
    EXPECT_EQ (canvas.getNumChildComponents(), 1);
}
} // namespace
} // namespace kirne::test
