#include "VisibleRuns.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace reso::ufuk;

namespace
{
struct Curve
{
    std::array<double, COLUMNS> y {};
};

class VisibleRunsTest : public ::testing::Test
{
protected:
    VisibleRunsTest() { floor.fill(1e9); }

    void runs(const Curve& c) { visibleRuns(c.y.data(), floor.data(), pts, found); }

    static Curve flat(double y)
    {
        Curve c;
        c.y.fill(y);
        return c;
    }

    std::array<double, COLUMNS> floor {};
    std::vector<RunPoint> pts;
    std::vector<reso::ufuk::Run> found;
};
} // namespace

TEST_F(VisibleRunsTest, FlatCurvesInFrontOfEachOtherAreFullRuns)
{
    runs(flat(452.0));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].count, COLUMNS);
    EXPECT_EQ(pts[0].x, 12.0);
    EXPECT_EQ(pts[350].x, 712.0);
    EXPECT_EQ(floor[200], 452.0);

    runs(flat(440.0));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].count, COLUMNS);
    EXPECT_EQ(floor[200], 440.0);
}

TEST_F(VisibleRunsTest, CrossingLandsAtTheInterpolatedPoint)
{
    floor.fill(300.0);
    Curve c = flat(310.0);
    for (int i = 10; i < 20; ++i)
        c.y[(size_t) i] = 290.0;
    c.y[20] = 305.0;
    runs(c);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].count, 12);
    // Opens halfway between columns 9 and 10, closes a third of the way from 19 to 20.
    EXPECT_DOUBLE_EQ(pts[0].x, 31.0);
    EXPECT_DOUBLE_EQ(pts[0].y, 300.0);
    EXPECT_DOUBLE_EQ(pts[1].x, 32.0);
    EXPECT_NEAR(pts[11].x, 50.0 + 2.0 * (10.0 / 15.0), 1e-12);
    EXPECT_NEAR(pts[11].y, 300.0, 1e-12);
    // The floor takes the higher of both everywhere.
    EXPECT_EQ(floor[5], 300.0);
    EXPECT_EQ(floor[15], 290.0);
}

TEST_F(VisibleRunsTest, ThresholdIsFiveHundredthsAboveTheFloor)
{
    const struct
    {
        double above;
        size_t runs;
    } cases[] = { { 0.0, 0 }, { 0.04, 0 }, { 0.05, 0 }, { 0.06, 1 }, { -3.0, 0 } };
    for (const auto& c : cases)
    {
        floor.fill(400.0);
        runs(flat(400.0 - c.above));
        EXPECT_EQ(found.size(), c.runs) << c.above;
    }
}

TEST_F(VisibleRunsTest, NewerPeakHidesTheOlderRowUpToItsFloorCrossing)
{
    Curve front = flat(452.0);
    for (int i = 100; i <= 110; ++i)
        front.y[(size_t) i] = 452.0 - 10.0 * (5 - std::abs(i - 105)) - 5.0;
    runs(front);
    ASSERT_EQ(found.size(), 1u);

    runs(flat(430.0));
    ASSERT_EQ(found.size(), 2u);
    const RunPoint& end = pts[(size_t) (found[0].first + found[0].count - 1)];
    const RunPoint& start = pts[(size_t) found[1].first];
    // The front rises from 437 to 427 between columns 101 and 102 (and falls back
    // between 108 and 109); the row at 430 crosses it 0.7 of the way up.
    EXPECT_NEAR(end.x, 12.0 + 2.0 * 101 + 2.0 * 0.7, 1e-9);
    EXPECT_NEAR(start.x, 12.0 + 2.0 * 108 + 2.0 * 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(end.y, 430.0);
    EXPECT_LT(end.x, start.x);
}

TEST_F(VisibleRunsTest, CrossingInsideTheThresholdBandStaysBetweenItsColumns)
{
    // Both neighbours lie above the floor, one by less than the threshold: the
    // plain interpolation would put the crossing six columns away.
    floor.fill(400.0);
    Curve c = flat(399.94);
    c.y[200] = 399.95;
    for (int i = 201; i < COLUMNS; ++i)
        c.y[(size_t) i] = 420.0;
    runs(c);
    ASSERT_EQ(found.size(), 1u);
    const RunPoint& last = pts[(size_t) (found[0].first + found[0].count - 1)];
    EXPECT_GE(last.x, 12.0 + 2.0 * 199);
    EXPECT_LE(last.x, 12.0 + 2.0 * 200);
}
