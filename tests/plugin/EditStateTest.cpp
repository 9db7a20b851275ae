/*
 * Drives the editor's undo history and its A and B slots through real parameter gestures, and
 * checks the steps, the slot contents and the change notifications. A finished gesture that
 * changed something becomes one undo step, while undo, redo, slot switches and restored texts
 * change state without adding a step of their own. The slots travel as text between serialise and
 * restore, which fills the slots but leaves the parameters alone. The last tests restore on
 * another thread, where the notification has to wait for the message loop.
 */
#include "EditState.h"
#include "LayoutHolder.h"
#include "RunLoopUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
class EditStateTest : public ::testing::Test
{
protected:
    // Counting the callbacks lets a test show that an action which changes nothing also notifies
    // nobody.
    EditStateTest() { state->onChange = [this] { ++changes; }; }

    juce::RangedAudioParameter& param (const char* id) { return *holder.tree.getParameter (id); }

    // One user gesture: press, move, release.
    void drag (const char* id, float normalised)
    {
        auto& p = param (id);
        p.beginChangeGesture();
        p.setValueNotifyingHost (normalised);
        p.endChangeGesture();
    }

    float value (const char* id) { return param (id).getValue(); }

    static juce::String list (int count, float v)
    {
        juce::StringArray values;
        // Seven decimals match the form serialise writes, such as 0.3100000.
        for (int i = 0; i < count; ++i)
            values.add (juce::String (v, 7));
        return values.joinIntoString (",");
    }

    // Member order matters here. The edit state works on the holder's tree and so must be
    // destroyed before it, and the JUCE initialiser must outlive both.
    juce::ScopedJuceInitialiser_GUI juce;
    kirne::test::LayoutHolder holder;
    std::unique_ptr<reso::EditState> state = std::make_unique<reso::EditState> (holder.tree);
    int changes = 0;
};
} // namespace

TEST_F (EditStateTest, WatchesEverythingButDeltaAndBypass)
{
    // The order is part of the saved format: values are stored by position, so index 0 is depth
    // and low_protect comes last, where a shorter list can be filled up.
    ASSERT_EQ (state->params.size(), 33u);
    EXPECT_EQ (state->params.front()->getParameterID(), "depth");
    EXPECT_EQ (state->params[8]->getParameterID(), "mode");
    EXPECT_EQ (state->params.back()->getParameterID(), "low_protect");
    EXPECT_TRUE (reso::EditState::equal (state->slotA, state->take()));

    drag ("delta", 1.0f);
    drag ("bypass", 1.0f);
    EXPECT_TRUE (state->undoStack.empty());
    EXPECT_EQ (changes, 0);

    // Slot switches leave them alone too.
    state->selectSlot (true);
    drag ("depth", 0.9f);
    state->selectSlot (false);
    EXPECT_EQ (value ("delta"), 1.0f);
    EXPECT_EQ (value ("bypass"), 1.0f);
}

TEST_F (EditStateTest, KeepsTheNewest200Steps)
{
    // Each step keeps the state from before its gesture. 250 gestures push out the first 50 steps,
    // so the oldest one left holds 50 / 1000 = 0.050.
    for (int i = 1; i <= 250; ++i)
        drag ("depth", (float) i / 1000.0f);
    ASSERT_EQ (state->undoStack.size(), 200u);

    for (int i = 0; i < 200; ++i)
        state->undo();
    // The oldest step left holds the value from before gesture 51.
    EXPECT_NEAR (value ("depth"), 0.050f, 1e-6f);
    // One undo too many must neither move the value nor add a redo step.
    state->undo();
    EXPECT_NEAR (value ("depth"), 0.050f, 1e-6f);
    EXPECT_EQ (state->redoStack.size(), 200u);
}

TEST_F (EditStateTest, UndoRedoAndANewEditClearingRedo)
{
    const auto start = state->take();
    drag ("depth", 0.8f);
    drag ("b2_freq", 0.7f);
    const auto edited = state->take();
    ASSERT_EQ (state->undoStack.size(), 2u);

    state->undo();
    state->undo();
    EXPECT_TRUE (reso::EditState::equal (state->take(), start));
    EXPECT_EQ (state->redoStack.size(), 2u);
    state->redo();
    state->redo();
    EXPECT_TRUE (reso::EditState::equal (state->take(), edited));
    EXPECT_EQ (state->undoStack.size(), 2u);
    EXPECT_TRUE (state->redoStack.empty());

    state->undo();
    ASSERT_EQ (state->redoStack.size(), 1u);
    // A new edit starts a different future, so the step waiting for redo is dropped.
    drag ("mix", 0.2f);
    EXPECT_TRUE (state->redoStack.empty());

    // Empty stacks do nothing.
    state->redo();
    // Three drags, three undos and two redos make 8; the redo on the empty stack adds nothing.
    EXPECT_EQ (changes, 8);
}

TEST_F (EditStateTest, GesturesRecordOnlyRealChangesOnce)
{
    drag ("depth", param ("depth").getValue());
    EXPECT_TRUE (state->undoStack.empty());

    // A drag that comes back to where it began.
    auto& depth = param ("depth");
    const auto before = depth.getValue();
    depth.beginChangeGesture();
    depth.setValueNotifyingHost (0.9f);
    depth.setValueNotifyingHost (before);
    depth.endChangeGesture();
    EXPECT_TRUE (state->undoStack.empty());

    // Overlapping gestures on two parameters make one step from before the first.
    auto& mix = param ("mix");
    depth.beginChangeGesture();
    depth.setValueNotifyingHost (0.2f);
    mix.beginChangeGesture();
    mix.setValueNotifyingHost (0.3f);
    depth.endChangeGesture();
    // One gesture is still open, so no step may be recorded yet. Recording at the first release
    // would split the edit in two.
    EXPECT_TRUE (state->undoStack.empty());
    mix.endChangeGesture();
    ASSERT_EQ (state->undoStack.size(), 1u);
    state->undo();
    EXPECT_FLOAT_EQ (depth.getValue(), before);
    EXPECT_FLOAT_EQ (mix.getValue(), 1.0f);

    // A stray end without a start changes nothing.
    mix.endChangeGesture();
    // The depth must not drop below zero, or later presses and releases would no longer count back
    // to zero together.
    EXPECT_EQ (state->gestureDepth, 0);
}

TEST_F (EditStateTest, ItsOwnChangesRecordNoSteps)
{
    // The gestures inside edit would make three steps on their own; wrapped, they become one step
    // and one notification.
    state->edit ([this] {
        drag ("depth", 0.1f);
        drag ("mode", 1.0f);
        drag ("b5_q", 0.9f);
    });
    ASSERT_EQ (state->undoStack.size(), 1u);
    EXPECT_EQ (changes, 1);

    state->edit ([] {});
    EXPECT_EQ (state->undoStack.size(), 1u);

    state->undo();
    EXPECT_TRUE (state->undoStack.empty());
    EXPECT_FLOAT_EQ (value ("mode"), 0.0f);
    state->redo();
    EXPECT_EQ (state->undoStack.size(), 1u);
    EXPECT_FLOAT_EQ (value ("mode"), 1.0f);

    auto s = state->take();
    s[0] = 0.6f;
    // Applying a state writes the parameters but leaves the history alone, and the flag that marks
    // this must be down again afterwards.
    state->apply (s);
    EXPECT_EQ (state->undoStack.size(), 1u);
    EXPECT_FLOAT_EQ (value ("depth"), 0.6f);
    EXPECT_FALSE (state->applying);
}

TEST_F (EditStateTest, SlotsAAndB)
{
    drag ("depth", 0.2f);
    const auto a = state->take();
    const auto steps = state->undoStack.size();

    // A is already active, so this is no switch and the count stays at the one drag.
    state->selectSlot (false);
    EXPECT_EQ (changes, 1);

    // The first switch to B starts it as a copy of A.
    state->selectSlot (true);
    EXPECT_TRUE (state->activeIsB);
    EXPECT_TRUE (state->slotBTouched);
    EXPECT_TRUE (reso::EditState::equal (state->take(), a));

    drag ("depth", 0.7f);
    const auto b = state->take();
    state->selectSlot (false);
    EXPECT_TRUE (reso::EditState::equal (state->take(), a));
    state->selectSlot (true);
    // Each slot gets back what it held when it was left, which shows that a switch stores the
    // outgoing values first.
    EXPECT_TRUE (reso::EditState::equal (state->take(), b));
    EXPECT_EQ (state->undoStack.size(), steps + 1); // only the drag in B

    // B is active here, so its values overwrite A.
    state->copyActiveToOther();
    state->selectSlot (false);
    EXPECT_TRUE (reso::EditState::equal (state->take(), b));
    EXPECT_EQ (changes, 7); // the drags and every real switch or copy
}

TEST_F (EditStateTest, SerialisesTheSlots)
{
    const auto fresh = state->serialise();
    EXPECT_TRUE (fresh.startsWith ("A;0;"));
    EXPECT_TRUE (fresh.endsWith (";"));
    const auto fields = juce::StringArray::fromTokens (fresh, ";", "");
    // The fields are the active slot, whether B was ever used, the values of A and the values of
    // B. An unused B leaves the last field empty, but its separator is still written.
    ASSERT_EQ (fields.size(), 4);
    EXPECT_EQ (fields[0], "A");
    EXPECT_EQ (fields[1], "0");
    const auto values = juce::StringArray::fromTokens (fields[2], ",", "");
    ASSERT_EQ (values.size(), 33);
    EXPECT_EQ (values[0], "0.3100000");
    EXPECT_EQ (values[32], "1.0000000");
    EXPECT_TRUE (fields[3].isEmpty());

    state->selectSlot (true);
    drag ("depth", 0.5f);
    const auto b = juce::StringArray::fromTokens (state->serialise(), ";", "");
    EXPECT_EQ (b[0], "B");
    EXPECT_EQ (b[1], "1");
    EXPECT_TRUE (b[2].startsWith ("0.3100000,"));
    // The drag in B is in the text although no slot switch followed it.
    EXPECT_TRUE (b[3].startsWith ("0.5000000,"));

    // Another edit state reads it back.
    kirne::test::LayoutHolder other;
    reso::EditState copy (other.tree);
    copy.restore (state->serialise());
    EXPECT_TRUE (copy.activeIsB);
    EXPECT_TRUE (copy.slotBTouched);
    EXPECT_NEAR (copy.slotA[0], 0.31f, 1e-6f);
    EXPECT_NEAR (copy.slotB[0], 0.5f, 1e-6f);
}

TEST_F (EditStateTest, RestoreAcceptsOnlyCompleteTexts)
{
    drag ("depth", 0.9f);
    // A text needs exactly four fields, and each slot needs 32 or 33 values. The two lists are
    // judged separately, so 33 and 32 together are accepted.
    const struct
    {
        juce::String text;
        bool accepted;
    } cases[] = {
        { "B;1;" + list (32, 0.25f) + ";" + list (32, 0.75f), true },
        { "A;1;" + list (33, 0.25f) + ";" + list (33, 0.75f), true },
        { "A;0;" + list (33, 0.25f) + ";", false },        // slot B never set
        { "A;0;" + list (33, 0.25f), false },              // three fields
        { "A;0;" + list (33, 0.25f) + ";" + list (33, 0.5f) + ";", false }, // five
        { "A;1;" + list (31, 0.25f) + ";" + list (31, 0.5f), false },
        { "A;1;" + list (33, 0.25f) + ";" + list (32, 0.5f), true },
        { "", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.substring (0, 12));
        reso::EditState fresh (holder.tree);
        fresh.onChange = [this] { ++changes; };
        // A step is placed in the history so that the check can tell an accepted restore, which
        // clears it, from a refused one, which keeps it.
        fresh.push (fresh.take());
        // Reset after the push, so that only the restore is counted.
        changes = 0;
        const auto slotA = fresh.slotA;
        fresh.restore (c.text);
        EXPECT_EQ (changes, c.accepted ? 1 : 0);
        EXPECT_EQ (fresh.undoStack.empty(), c.accepted);
        if (c.accepted)
        {
            ASSERT_EQ (fresh.slotA.size(), 33u);
            ASSERT_EQ (fresh.slotB.size(), 33u);
            EXPECT_FLOAT_EQ (fresh.slotA[0], 0.25f);
            EXPECT_EQ (fresh.activeIsB, c.text.startsWith ("B"));
            EXPECT_TRUE (fresh.slotBTouched);
        }
        else
        {
            // A refused text must leave no partial result: A keeps its values, B stays empty and
            // the active slot does not move.
            EXPECT_EQ (fresh.slotA, slotA);
            EXPECT_TRUE (fresh.slotB.empty());
            EXPECT_FALSE (fresh.activeIsB);
        }
    }

    // A list one short gets the "low_protect" default; nothing is applied.
    state->restore ("B;1;" + list (32, 0.25f) + ";" + list (32, 0.75f));
    EXPECT_FLOAT_EQ (state->slotA.back(), 1.0f);
    EXPECT_FLOAT_EQ (state->slotB.back(), 1.0f);
    EXPECT_FLOAT_EQ (value ("depth"), 0.9f);
}

TEST_F (EditStateTest, RestoreKeepsValuesInTheNormalisedRange)
{
    auto text = "A;1;" + list (33, 0.5f) + ";" + list (33, 0.5f);
    // The second replacement finds the next untouched value, so the first two entries become 7.5
    // and -3. They are expected back as 1 and 0.
    text = text.replaceFirstOccurrenceOf ("0.5000000", "7.5").replaceFirstOccurrenceOf ("0.5000000", "-3");
    state->restore (text);
    ASSERT_EQ (state->slotA.size(), 33u);
    EXPECT_FLOAT_EQ (state->slotA[0], 1.0f);
    EXPECT_FLOAT_EQ (state->slotA[1], 0.0f);
}

TEST_F (EditStateTest, RestoreOnAnotherThreadNotifiesOnTheMessageThread)
{
    bool onMessageThread = false;
    state->onChange = [&] {
        ++changes;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    };
    const auto text = "A;1;" + list (33, 0.5f) + ";" + list (33, 0.5f);
    std::thread host ([&] { state->restore (text); });
    host.join();
    // This thread is the message thread and has not run its loop since the restore, so the
    // notification can only be waiting.
    EXPECT_EQ (changes, 0);
    EXPECT_TRUE (kirne::test::runLoopUntil ([this] { return changes > 0; }));
    EXPECT_EQ (changes, 1);
    EXPECT_TRUE (onMessageThread);

    // The edit state is gone before the notification runs: nothing happens.
    std::thread late ([&] { state->restore (text); });
    late.join();
    // Destroyed while the notification is still queued; running the loop must then not reach the
    // callback, which would raise the count to 2.
    state.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50); // a fixed time: it shows nothing happens
    EXPECT_EQ (changes, 1);
}

TEST_F (EditStateTest, HostThreadSavesAndRestoresWhileTheEditorEdits)
{
    // A host may save or load a project on its own thread while the user edits.
    const auto text = "B;1;" + list (33, 0.25f) + ";" + list (33, 0.75f);
    std::atomic<bool> stop { false };
    std::thread host ([&] {
        while (! stop)
        {
            state->restore (state->serialise());
            // The fixed text keeps switching the active slot to B and clearing the history while
            // the other thread is using both.
            state->restore (text);
        }
    });
    for (int i = 0; i < 2000; ++i)
    {
        drag ("depth", (float) (i % 100) / 100.0f);
        state->selectSlot ((i & 1) != 0);
        state->undo();
        state->redo();
        state->copyActiveToOther();
    }
    stop = true;
    host.join();
    // Lets notifications queued by the host thread run before the state is examined.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // The final values depend on how the threads interleaved, so only what must hold in any order
    // is checked: complete slots and a bounded history.
    EXPECT_EQ (state->slotA.size(), 33u);
    EXPECT_EQ (state->slotB.size(), 33u);
    EXPECT_LE (state->undoStack.size(), reso::EditState::maxUndoSteps);
}
