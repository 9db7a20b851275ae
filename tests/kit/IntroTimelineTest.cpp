/*
 * Pins the intro animation to exact numbers by passing explicit times, so no clock or window is
 * involved. The easing curves are checked first, then the hero scale, then whole frames from
 * intro::at, which takes a time, a panel count and a stagger count. Changing a start time,
 * duration or limit means changing the expected values here too.
 */
#include "IntroTimeline.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
namespace
{
TEST (IntroEasing, CurvesRunFromZeroToOne)
{
    EXPECT_NEAR (intro::easeOut (0.5f), 0.684643f, 1e-5f);
    EXPECT_NEAR (intro::easeInOut (0.5f), 0.5f, 1e-6f);

    float previousOut = 0.0f;

    for (int i = 1; i < 100; ++i)
    {
        const auto u = (float) i / 100.0f;
        EXPECT_NEAR (intro::easeInOut (u) + intro::easeInOut (1.0f - u), 1.0f, 1e-5f); // symmetric
        EXPECT_GT (intro::easeOut (u), u);                                            // ahead of linear
        EXPECT_GT (intro::easeOut (u), previousOut);
        previousOut = intro::easeOut (u);
    }
}

TEST (IntroTimeline, HeroScaleAtChosenTimes)
{
    const std::pair<double, float> cases[] {
        { -1.0, 0.7f }, { 0.0, 0.7f }, { 0.1, 0.7f }, { 0.55, 1.03f },
        { 0.75, 1.0f }, { 1.0, 1.0f }, { 1.25, 1.0f },
    };

    for (const auto& [t, scale] : cases)
        EXPECT_FLOAT_EQ (intro::heroScale (t), scale) << "t " << t;

    EXPECT_NEAR (intro::heroScale (0.5499999), 1.03f, 1e-4f); // continuous at the turn
    // Time 0.3 is (0.3 - 0.1) / 0.45 = 0.44 of the way to the 1.03 peak, so linear motion would
    // only reach about 0.845.
    EXPECT_GT (intro::heroScale (0.3), 0.7f + 0.33f * 0.44f); // ease-out runs ahead
    EXPECT_GT (intro::heroScale (0.65), 1.0f);
    EXPECT_LT (intro::heroScale (0.65), 1.03f);
}

TEST (IntroTimeline, FrameAtStartAndEnd)
{
    const auto start = intro::at (0.0, 6, 8);
    EXPECT_FLOAT_EQ (start.ellipseReveal, 0.3f);
    EXPECT_FLOAT_EQ (start.heroAlpha, 0.0f);
    EXPECT_FLOAT_EQ (start.heroScale, 0.7f);
    EXPECT_FLOAT_EQ (start.early, 0.0f);

    for (auto p : start.panels)
        EXPECT_FLOAT_EQ (p, 0.35f);

    for (auto s : start.stagger)
        EXPECT_FLOAT_EQ (s, 0.0f);

    const auto settled = intro::at (1.05, 6, 0);

    for (auto p : settled.panels)
        EXPECT_FLOAT_EQ (p, 1.0f);

    EXPECT_FLOAT_EQ (settled.heroScale, 1.0f);
    EXPECT_FLOAT_EQ (settled.late, 1.0f);
    EXPECT_DOUBLE_EQ (settled.progress, 1.05);
}

TEST (IntroTimeline, PanelsStartStaggered)
{
    struct Case
    {
        int given, filled;
        double firstStart, spacing;
    };

    // With two or more panels the last one starts at 0.30: 0.15 + 1 × 0.15 or 0.15 + 5 × 0.03.
    // Seven is cut to six; zero and negative counts fill none.
    const Case cases[] { { 1, 1, 0.15, 0.0 }, { 2, 2, 0.15, 0.15 }, { 7, 6, 0.15, 0.03 }, { 0, 0, 0, 0 }, { -3, 0, 0, 0 } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (intro::at (0.5, c.given, 0).panelCount, c.filled);

        for (int i = 0; i < c.filled; ++i)
        {
            const auto start = c.firstStart + i * c.spacing;
            EXPECT_FLOAT_EQ (intro::at (start, c.given, 0).panels[(size_t) i], 0.35f) << c.given << " panel " << i;
            // Halfway through a run of 0.75: 0.35 + 0.65 × 0.5 = 0.675.
            EXPECT_NEAR (intro::at (start + 0.375, c.given, 0).panels[(size_t) i], 0.675f, 1e-5f) << c.given << " panel " << i;
        }

        // Entries beyond the count keep their finished value.
        for (int i = c.filled; i < 6; ++i)
            EXPECT_FLOAT_EQ (intro::at (0.0, c.given, 0).panels[(size_t) i], 1.0f);
    }
}

TEST (IntroTimeline, StaggerFollowsTheReveal)
{
    // Entry i starts at 1.0 + 0.025 × i and runs for 0.12, so at 1.195 entry 3 has just finished
    // while entry 4, started at 1.1, is still moving.
    const auto f = intro::at (1.0 + 0.025 * 3 + 0.12, 0, 20);
    EXPECT_EQ (f.staggerCount, 8);
    EXPECT_FLOAT_EQ (f.stagger[3], 1.0f);
    EXPECT_LT (f.stagger[4], 1.0f);
    EXPECT_GT (f.stagger[4], 0.0f);
    EXPECT_FLOAT_EQ (intro::at (1.0 + 0.025 * 5, 0, 8).stagger[5], 0.0f);
}
} // namespace
} // namespace dravik::ui
