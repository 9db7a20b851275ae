/*
 * Checks the maps between frequency, column, level and display position against fixed numbers.
 * Frequencies run logarithmically from x 36 at 63 Hz to x 688 at 16 kHz, and columns are 2 units
 * apart from x 12.
 */
#include "UfukGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace reso::ufuk;

TEST(DisplayGeometry, FrequencyAxisIsLogarithmicAndInvertible)
{
    EXPECT_NEAR(xOfF(63.0), 36.0, 1e-12);
    EXPECT_NEAR(xOfF(16000.0), 688.0, 1e-12);
    EXPECT_NEAR(xOfF(20.0), -99.0, 1.0);
    EXPECT_NEAR(xOfF(20000.0), 714.0, 1.0);
    for (double f : { 20.0, 63.0, 440.0, 1000.0, 9000.0, 20000.0 })
        EXPECT_NEAR(fOfX(xOfF(f)), f, f * 1e-12) << f;
}

TEST(DisplayGeometry, ColumnTableHoldsTheColumnFrequencies)
{
    const auto& table = colF();
    // The same address on both calls means the table is shared, not rebuilt.
    EXPECT_EQ(&table, &colF());
    EXPECT_NEAR(table[0], 51.38, 0.01);
    EXPECT_NEAR(table[350], 19600.0, 100.0);
    for (int i : { 0, 12, 175, 350 })
        EXPECT_NEAR(xOfF(table[(size_t) i]), 12.0 + 2.0 * i, 1e-9) << i;
}

// The column is (x - 12) / 2 rounded: 15 gives 1.5 and so 2, while 17 gives 2.5 and also 2.
// Results are held within 0 to 350, and NaN gives 0.
TEST(DisplayGeometry, ColumnOfXRoundsHalvesToEvenAndStaysInRange)
{
    const struct
    {
        double x;
        int column;
    } cases[] = {
        { 12.0, 0 }, { 13.0, 0 }, { 15.0, 2 }, { 17.0, 2 }, { 19.0, 4 }, { 14.9, 1 },
        { -500.0, 0 }, { 712.0, 350 }, { 713.0, 350 }, { 1e9, 350 }, { std::nan(""), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(colOfX(c.x), c.column) << c.x;
}

// The maps are 284 - 2db, 106 - 4db and 452 - 9db. Only the level map stops at y 452.
TEST(DisplayGeometry, LevelAndSensitivityMaps)
{
    const struct
    {
        double db;
        double levelY;
        double sensY;
        double cutY;
    } cases[] = {
        { 0.0, 284.0, 106.0, 452.0 },
        { 12.0, 260.0, 58.0, 344.0 },
        { -84.0, 452.0, 442.0, 1208.0 },
        { -120.0, 452.0, 586.0, 1532.0 },
        { -3.0, 290.0, 118.0, 479.0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ(yOfLevel(c.db), c.levelY) << c.db;
        EXPECT_DOUBLE_EQ(yOfSens(c.db), c.sensY) << c.db;
        EXPECT_DOUBLE_EQ(yOfCut(c.db), c.cutY) << c.db;
    }
}
