#include "FastMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(FastMath, DecibelsOfPowerMatchTheLibrary)
{
    // From the spectrum's floor (1e-10) and the level floor (1e-20) to far above full scale.
    for (double p = 1e-20; p < 1e12; p *= 1.37)
        ASSERT_NEAR(vesk::fastDb((float) p), 10.0 * std::log10((float) p), 2e-4 + 2e-6 * std::fabs(std::log10(p))) << p;
    EXPECT_EQ(vesk::fastDb(1.0f), 0.0f);
    EXPECT_NEAR(vesk::fastLn(2.0f), std::log(2.0), 1e-6);
    EXPECT_NEAR(vesk::fastLn(1.4142136f), std::log(1.4142136), 1e-6) << "the mantissa fold";
}

TEST(FastMath, PowerOfDecibelsMatchesTheLibraryAndIsLimited)
{
    for (double db = -370.0; db < 370.0; db += 0.173)
    {
        const double want = std::pow(10.0, std::min(std::max(db * 0.3321928, -126.0), 126.0) / 0.3321928 / 10.0);
        ASSERT_NEAR(vesk::fastDbToPower((float) db) / want, 1.0, 1e-4) << db;
    }
    // Both sides of zero and whole powers of two, where the split into 2^n and the fraction changes.
    for (const float db : { -10.0f, -3.0103f, -1e-4f, 0.0f, 1e-4f, 3.0103f, 10.0f })
        EXPECT_NEAR(vesk::fastDbToPower(db), std::pow(10.0, db / 10.0), 1e-4 * std::pow(10.0, db / 10.0)) << db;
    EXPECT_GT(vesk::fastDbToPower(-1e6f), 0.0f);
    EXPECT_TRUE(std::isfinite(vesk::fastDbToPower(1e6f)));
    EXPECT_LT(vesk::fastDbToPower(std::nanf("")), 1e-37f);
}
