#include "Face.h"

#include <gtest/gtest.h>

namespace reso::chrome
{
namespace
{
TEST (Rounding, KeepsTwoDecimalsHalfAwayFromZeroInDouble)
{
    const std::pair<float, float> cases[] {
        { 0.125f, 0.13f },
        { -0.125f, -0.13f },
        { 0.005f, 0.0f }, // float arithmetic would give 0.01
        { 763.048f, 763.05f },
    };

    for (const auto& [in, out] : cases)
    {
        Face face;
        const auto& item = face.rect ("r", in, in, in, in);
        EXPECT_EQ (item.x, out) << in;
        EXPECT_EQ (item.y, out) << in;
        EXPECT_EQ (item.w, out) << in;
        EXPECT_EQ (item.h, out) << in;
        const auto& line = face.line ("l", { { in, in } });
        EXPECT_EQ (line.points[0].x, out) << in;
        EXPECT_EQ (line.points[0].y, out) << in;
    }

    Face face;
    const auto& text = face.text ("t", 0.125f, -0.125f, "x", 9.005f, 0x123456, 12.125f);
    EXPECT_EQ (text.x, 0.13f);
    EXPECT_EQ (text.y, -0.13f);
    EXPECT_EQ (text.size, 9.005f);
    EXPECT_EQ (text.tracking, 12.125f);
}
} // namespace
} // namespace reso::chrome
