/*
 * Checks cutDb against the two tables it reads, kHardDb and kSoftDb. Entry i of a table belongs to
 * depth i * 0.05, and the tests cover the entries, the depths between and beyond them, and the
 * strict rise of both tables.
 */
#include "DepthCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace reso::depthcurve
{
namespace
{
TEST (DepthCurves, EntriesAtTheirDepths)
{
    for (const auto* table : { &kHardDb, &kSoftDb })
        for (std::size_t i = 0; i < table->size(); ++i)
            EXPECT_NEAR (cutDb (*table, static_cast<double> (i) * 0.05), (*table)[i], 1e-12) << i;
}

TEST (DepthCurves, ReadsBetweenAndBeyondTheEntries)
{
    struct Case
    {
        double depth, hard, soft;
    };

    // Depths below 0 and NaN read as 0, and depths above 1 hold the value at 1, 8.29 and 6.82.
    const Case cases[] {
        { -0.1, 0.0, 0.0 },       { 0.0, 0.0, 0.0 },     { 0.05, 0.16, 0.11 },
        { 0.25, 3.3, 2.46 },      { 0.5, 5.84, 4.57 },   { 0.525, 6.005, 4.715 },
        { 0.975, 8.2, 6.73 },     { 1.0, 8.29, 6.82 },   { 1.5, 8.29, 6.82 },
        { std::nan (""), 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (cutDb (kHardDb, c.depth), c.hard, 1e-12) << c.depth;
        EXPECT_NEAR (cutDb (kSoftDb, c.depth), c.soft, 1e-12) << c.depth;
    }
}

TEST (DepthCurves, BothRiseStrictly)
{
    for (const auto* table : { &kHardDb, &kSoftDb })
        for (std::size_t i = 1; i < table->size(); ++i)
            EXPECT_GT ((*table)[i], (*table)[i - 1]) << i;
}
} // namespace
} // namespace reso::depthcurve
