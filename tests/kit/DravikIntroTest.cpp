/*
 * Plays an intro animation against a hand-set clock and checks its progress, direction and still
 * mark, then paints its veils and reads the pixels. IntroFixture attaches one intro to a
 * component, and a test moves time with at(), which also updates the intro, or sets now alone to
 * sample a frame between updates. Progress counts clock seconds from 0 to 1.25, and direction is
 * 1, -1 or 0 for forwards, backwards and resting. The holding flag is read through a callback and
 * sends the intro back to zero. Veils needs no clock, as it paints frames for given times
 * directly.
 */
#include "DravikIntro.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
namespace
{
// An intro on a component that never shows, started by force, on a clock the
// test sets.
class IntroFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reduced motion is shared by all tests in the process, so it is set to a known state
        // before the intro exists and put back in TearDown.
        motion::setReduced (false);
        intro = std::make_unique<DravikIntro>();
        intro->clock = [this] { return now; };
        intro->forceStart = true;
        intro->attach (component, [this] { return holding; });
    }

    void TearDown() override
    {
        // The intro goes first, so that restoring the setting does not reach it.
        intro.reset();
        motion::setReduced (false);
    }

    void at (double t)
    {
        now = t;
        intro->update();
    }

    bool still() const { return motion::isStill (component); }

    // Samples the position at the current clock without updating. When current() has no frame to
    // give, the intro is over, which stands for 1.25.
    double position()
    {
        intro::Frame frame;
        return intro->current (frame, 2, 0) ? frame.progress : 1.25;
    }

    juce::Component component;
    std::unique_ptr<DravikIntro> intro;
    double now = 100.0;
    bool holding = false;
};

TEST_F (IntroFixture, PlaysOnceThroughAndRests)
{
    EXPECT_FALSE (intro->started);
    at (100.0);
    EXPECT_TRUE (intro->started);
    EXPECT_EQ (intro->direction, 1);

    // Only the clock moves here. The frame still shows 100.5 - 100.0 = 0.5, so current() works
    // from the time and not from the last update.
    now = 100.5;
    intro::Frame frame;
    ASSERT_TRUE (intro->current (frame, 2, 0));
    EXPECT_DOUBLE_EQ (frame.progress, 0.5);
    EXPECT_EQ (frame.panelCount, 2);

    // The counter is shared and may already be above zero, so only its increase is checked: one
    // step for one update while playing.
    const auto steps = motion::detail::counter().load();
    at (100.6);
    EXPECT_EQ (motion::detail::counter().load(), steps + 1);

    // 1.3 seconds have passed, and progress stops at its limit of 1.25. Resting at the end does
    // not mark the component as still, unlike resting at zero.
    at (101.3);
    EXPECT_EQ (intro->direction, 0);
    EXPECT_DOUBLE_EQ (intro->progress, 1.25);
    EXPECT_FALSE (intro->current (frame, 2, 0));
    EXPECT_FALSE (still());

    // It never restarts.
    at (200.0);
    EXPECT_DOUBLE_EQ (intro->progress, 1.25);
    EXPECT_EQ (intro->direction, 0);
}

// Without forceStart, a component that is not showing keeps the intro unstarted, and no frame is
// given.
TEST_F (IntroFixture, WaitsForTheComponentToShow)
{
    intro->forceStart = false;
    at (100.0);
    intro::Frame frame;
    EXPECT_FALSE (intro->current (frame, 2, 0));
    EXPECT_FALSE (intro->started);
}

TEST_F (IntroFixture, HoldTurnsItBackAndRestsStill)
{
    at (100.0);
    at (100.8);
    holding = true;
    // Updating twice at the same time shows that the turn itself does not move the progress. From
    // 0.8 it then runs back at the same speed: 0.4 after 0.4 seconds and 0 at 101.6.
    at (100.8);
    EXPECT_EQ (intro->direction, -1);
    EXPECT_NEAR (intro->progress, 0.8, 1e-9);
    EXPECT_FALSE (still());

    now = 101.2;
    EXPECT_NEAR (position(), 0.4, 1e-9);

    at (101.6);
    EXPECT_EQ (intro->direction, 0);
    EXPECT_DOUBLE_EQ (intro->progress, 0.0);
    EXPECT_TRUE (still());

    at (105.0);
    EXPECT_TRUE (still());
    EXPECT_DOUBLE_EQ (position(), 0.0);

    // Time spent held does not count. The intro starts again from zero at 106, so it ends at
    // 107.25.
    holding = false;
    at (106.0);
    EXPECT_EQ (intro->direction, 1);
    EXPECT_FALSE (still());

    at (107.25);
    EXPECT_EQ (intro->direction, 0);
    EXPECT_DOUBLE_EQ (intro->progress, 1.25);
}

TEST_F (IntroFixture, HeldFromTheStartSitsStillAtZero)
{
    holding = true;
    at (100.0);
    EXPECT_EQ (intro->direction, 0);
    EXPECT_DOUBLE_EQ (intro->progress, 0.0);
    EXPECT_TRUE (still());

    intro::Frame frame;
    // Ten seconds later the held intro still gives its first frame, in which a panel is revealed
    // to 0.35.
    now = 110.0;
    ASSERT_TRUE (intro->current (frame, 2, 0));
    EXPECT_FLOAT_EQ (frame.panels[0], 0.35f);
}

TEST_F (IntroFixture, ReducedMotionNeverShowsAnUnheldIntro)
{
    motion::setReduced (true);
    at (100.0);
    EXPECT_DOUBLE_EQ (intro->progress, 1.25);
    EXPECT_EQ (intro->direction, 0);

    intro::Frame frame;
    EXPECT_FALSE (intro->current (frame, 2, 0));
}

TEST_F (IntroFixture, ReducedMotionSnapsWhenTheHoldEnds)
{
    motion::setReduced (true);
    holding = true;
    at (100.0);
    EXPECT_DOUBLE_EQ (intro->progress, 0.0);
    EXPECT_TRUE (still());

    at (101.0); // nothing changes while held
    EXPECT_DOUBLE_EQ (intro->progress, 0.0);
    EXPECT_TRUE (still());

    holding = false;
    // A hundredth of a second takes progress from 0 to 1.25, so the end is set at once and not
    // played.
    at (101.01);
    EXPECT_DOUBLE_EQ (intro->progress, 1.25);
    EXPECT_EQ (intro->direction, 0);
    EXPECT_FALSE (still());
}

TEST_F (IntroFixture, ReducingMotionWhilePlayingSnapsToTheEnd)
{
    at (100.0);
    now = 100.3;
    // No update follows, so the change of the setting has to reach the intro by itself.
    motion::setReduced (true);
    EXPECT_DOUBLE_EQ (intro->progress, 1.25);
    EXPECT_EQ (intro->direction, 0);

    intro::Frame frame;
    EXPECT_FALSE (intro->current (frame, 2, 0));
}

TEST_F (IntroFixture, DestructionClearsTheStillMarkAndLeavesTheListeners)
{
    holding = true;
    at (100.0);
    ASSERT_TRUE (still());

    // The still mark is looked up by component, and the component outlives the intro, so it would
    // stay set if destruction did not clear it.
    intro.reset();
    EXPECT_FALSE (still());
    motion::setReduced (true); // must not reach the destroyed intro
}

TEST_F (IntroFixture, ComponentGoneMeansNothingHappens)
{
    auto owned = std::make_unique<juce::Component>();
    // Attaches the intro to another component, with an empty hold function. Once that component is
    // deleted, an update must leave the intro unstarted even though forceStart is set.
    intro->attach (*owned, {});
    owned.reset();
    at (100.0);
    EXPECT_FALSE (intro->started);
}

// Paints the veils of one frame into an image and reads pixels back.
class Veils : public ::testing::Test
{
protected:
    // The image starts fully transparent, so the alpha read back comes from the veils alone.
    juce::Image paint (const intro::Frame& frame)
    {
        juce::Image image (juce::Image::ARGB, 60, 40, true);
        juce::Graphics g (image);
        DravikIntro::paintVeils (g, frame, layers);
        return image;
    }

    void SetUp() override
    {
        layers.veil = juce::FillType (juce::Colours::black);
        // There are three panels, while the tests' frames count two at most, so the third must
        // stay unpainted.
        for (float x : { 0.0f, 10.0f, 20.0f })
            layers.panels.add ({ { x, 0, 10, 10 }, 0 });
        layers.ellipse = { 30, 10, 20, 20 };
        layers.ellipseFill = juce::FillType (juce::Colours::white);
    }

    DravikIntroLayers layers;
};

TEST_F (Veils, PanelsAndEllipseFadeWithTheirReveal)
{
    // A veil is as opaque as its part is not yet revealed: 0.65 × 255 is about 166 for the panels
    // and 0.7 × 255 about 179 for the ellipse.
    const auto image = paint (intro::at (0.0, 2, 0));
    EXPECT_NEAR (image.getPixelAt (5, 5).getAlpha(), 166, 2);  // 1 - 0.35
    EXPECT_NEAR (image.getPixelAt (15, 5).getAlpha(), 166, 2);
    EXPECT_EQ (image.getPixelAt (25, 5).getAlpha(), 0);       // beyond the frame's panel count
    EXPECT_NEAR (image.getPixelAt (40, 20).getAlpha(), 179, 2); // 1 - 0.3
    EXPECT_EQ (image.getPixelAt (31, 11).getAlpha(), 0);      // outside the ellipse

    const auto done = paint (intro::Frame {});
    for (auto [x, y] : { std::pair { 5, 5 }, { 15, 5 }, { 40, 20 } })
        EXPECT_EQ (done.getPixelAt (x, y).getAlpha(), 0);
}

TEST_F (Veils, HeroIsScaledAboutItsCentre)
{
    layers.hero = { 0, 20, 20, 20 };
    layers.heroFill = juce::FillType (juce::Colours::red);
    int calls = 0;
    juce::Point<float> corner;
    // Starting at -1 makes sure that the zeros checked later were really passed to the painter.
    float opacity = -1, second = -1;
    layers.heroPainter = [&] (juce::Graphics&, juce::AffineTransform t, float a, float b)
    {
        ++calls;
        corner = juce::Point<float> (0, 20).transformedBy (t);
        opacity = a;
        second = b;
    };

    // The corner (0, 20) moves to 10 - 10 × 0.7 = 3 and 30 - 10 × 0.7 = 23. The hero's fill is
    // painted in full although both values passed to the painter are 0.
    const auto image = paint (intro::at (0.0, 0, 0));
    EXPECT_EQ (calls, 1);
    EXPECT_NEAR (corner.x, 3.0f, 1e-4f); // 0.7 about (10, 30)
    EXPECT_NEAR (corner.y, 23.0f, 1e-4f);
    EXPECT_EQ (opacity, 0.0f);
    EXPECT_EQ (second, 0.0f);
    EXPECT_EQ (image.getPixelAt (10, 30).getRed(), 255);

    paint (intro::at (2.0, 0, 0)); // finished: nothing to draw
    EXPECT_EQ (calls, 1);
}
} // namespace
} // namespace dravik::ui
