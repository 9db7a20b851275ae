/*
 * Sends synthetic mouse events straight to a value chip's handlers and checks the fade they start,
 * the parent it watches and its teardown. The handlers set hovered and target; settle() then runs
 * the message loop until fade has reached target. The reduced-motion flag and the step counter are
 * shared between tests, so the fixture resets the flag before and after each one, and the tests
 * compare counter differences instead of totals.
 */
#include "DravikValueChip.h"
#include "Motion.h"
#include "RunLoopUntil.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
namespace
{
// A slider stand-in with the chip as its text box, fed synthetic pointer events.
class ValueChip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        motion::setReduced (false);
        slider.setBounds (0, 0, 100, 40);
        slider.addAndMakeVisible (chip);
        chip.setBounds (10, 10, 40, 20);
    }

    void TearDown() override { motion::setReduced (false); }

    juce::MouseEvent event (juce::ModifierKeys mods = {})
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> at { 60, 20 };
        return { source, at, mods, 0, 0, 0, 0, 0, &slider, &slider, juce::Time::getCurrentTime(), at,
                 juce::Time::getCurrentTime(), 1, false };
    }

    // Runs the message loop until the fade settles on its target.
    bool settle()
    {
        return kirne::test::runLoopUntil ([this] { return chip.fade == chip.target; });
    }

    juce::Component outer, slider;
    // Declared last, so it is destroyed first, while the slider it watches still exists.
    DravikValueChip chip;
};

TEST_F (ValueChip, WatchesItsParent)
{
    EXPECT_EQ (chip.watched.getComponent(), &slider);

    juce::Component other;
    other.addAndMakeVisible (chip);
    EXPECT_EQ (chip.watched.getComponent(), &other);
}

TEST_F (ValueChip, FadesInStepByStep)
{
    const auto steps = motion::detail::counter().load();
    chip.mouseEnter (event());
    EXPECT_TRUE (chip.hovered);
    EXPECT_EQ (chip.target, 1.0f);
    ASSERT_TRUE (settle());
    EXPECT_EQ (chip.fade, 1.0f);
    // Ten steps would leave about 0.0135 of the way to go, still over 0.01; the eleventh leaves
    // about 0.0088.
    EXPECT_EQ (motion::detail::counter().load() - steps, 11); // 0.65^11 < 0.01
}

TEST_F (ValueChip, JumpsWhenMotionIsReducedOrStill)
{
    for (int reduced = 0; reduced < 2; ++reduced)
    {
        // Set directly, without a fade: the second pass would otherwise start from the 1.0 the
        // first one left.
        chip.fade = chip.target = 0.0f;
        motion::setReduced (reduced == 1);
        outer.addAndMakeVisible (slider);
        // The first pass is still but not reduced, the second reduced but not still, so each
        // condition alone must cut the fade to one step. Stillness is set two levels above the
        // chip.
        motion::setStill (outer, reduced == 0);

        const auto steps = motion::detail::counter().load();
        chip.mouseEnter (event());
        ASSERT_TRUE (settle());
        EXPECT_EQ (chip.fade, 1.0f);
        EXPECT_EQ (motion::detail::counter().load() - steps, 1) << "reduced " << reduced;

        motion::setStill (outer, false);
        outer.removeChildComponent (&slider);
    }
}

TEST_F (ValueChip, StaysWhileDraggedOutUntilRelease)
{
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    chip.mouseEnter (event());
    chip.mouseDown (event (held));
    chip.mouseExit (event (held));
    EXPECT_FALSE (chip.hovered);
    EXPECT_EQ (chip.target, 1.0f);

    chip.mouseUp (event());
    EXPECT_EQ (chip.target, 0.0f);

    // With no button held, leaving lowers the target at once.
    chip.mouseEnter (event());
    chip.mouseExit (event());
    EXPECT_EQ (chip.target, 0.0f);
}

TEST_F (ValueChip, OutlivesItsSlider)
{
    auto owner = std::make_unique<juce::Component>();
    auto lone = std::make_unique<DravikValueChip>();
    owner->addAndMakeVisible (*lone);
    owner->removeChildComponent (lone.get());
    owner.reset();
    EXPECT_EQ (lone->watched.getComponent(), nullptr);
    lone.reset(); // must not touch the deleted slider
}
} // namespace
} // namespace dravik::ui
