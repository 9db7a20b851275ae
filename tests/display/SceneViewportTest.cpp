/*
 * Checks the arithmetic that places the drawn scene on the device: the well's rectangle in pixels,
 * the pixels per scene unit, and the scale of the drawing context. The functions under test share
 * no state, so the cases are plain tables of inputs and results. Sizes that leave nothing to draw
 * are expected to be refused or to give a fallback scale.
 */
#include "SceneViewport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace reso::scene;

TEST(SceneViewport, WellInDevicePixelsRowsFromTheBottom)
{
    // The input y runs down from the top while the result counts up from the bottom, so y = vh - h
    // - top after scaling and rounding: 1120 - 1000 - 96 = 24 in the first case.
    const struct
    {
        const char* what;
        float x, y, w, h;
        double s;
        int vh;
        WellViewport out;
    } cases[] = {
        { "700 x 500 at scale 2", 12, 48, 700, 500, 2.0, 1120, { 24, 1120 - 1000 - 96, 1400, 1000 } },
        { "top edge at 0", 0, 0, 700, 500, 2.0, 1120, { 0, 1120 - 1000, 1400, 1000 } },
        { "halves to even, down", 0.25f, 0.25f, 0.25f, 0.25f, 2.0, 100, { 0, 100, 0, 0 } },
        { "halves to even: 2.5 -> 2, 1.5 -> 2", 1.25f, 0.75f, 1.25f, 0.75f, 2.0, 100, { 2, 100 - 2 - 2, 2, 2 } },
        { "3.5 -> 4", 0, 1.75f, 1.75f, 1.75f, 2.0, 100, { 0, 100 - 4 - 4, 4, 4 } },
        { "scale 1.5", 10, 20, 700, 500, 1.5, 900, { 15, 900 - 750 - 30, 1050, 750 } },
    };

    for (const auto& c : cases)
    {
        WellViewport v;
        const bool ok = wellViewport(c.x, c.y, c.w, c.h, c.s, c.vh, v);
        // An expected width of 0 stands for a refusal: 0.25 at scale 2 is 0.5, which rounds to 0,
        // so the remaining fields are not compared.
        if (c.out.w < 1)
        {
            EXPECT_FALSE(ok) << c.what;
            continue;
        }
        ASSERT_TRUE(ok) << c.what;
        EXPECT_EQ(v.x, c.out.x) << c.what;
        EXPECT_EQ(v.y, c.out.y) << c.what;
        EXPECT_EQ(v.w, c.out.w) << c.what;
        EXPECT_EQ(v.h, c.out.h) << c.what;
    }
}

TEST(SceneViewport, NothingBelowOnePixelOrForSizesNoViewportHolds)
{
    WellViewport v;
    EXPECT_FALSE(wellViewport(0, 0, 0.4f, 100, 1.0, 600, v));
    EXPECT_FALSE(wellViewport(0, 0, 100, 0.5f, 1.0, 600, v)); // 0.5 rounds to 0
    EXPECT_FALSE(wellViewport(0, 0, 700, 500, 0.0, 600, v));
    EXPECT_FALSE(wellViewport(0, 0, 700, 500, std::nan(""), 600, v));
    // Finite, but the scaled size is far beyond what an int can hold.
    EXPECT_FALSE(wellViewport(0, 0, 700, 500, 1e30, 600, v));
    EXPECT_TRUE(wellViewport(0, 0, 1.5f, 1.5f, 1.0, 600, v)); // 1.5 rounds to 2
    EXPECT_EQ(v.w, 2);
}

TEST(SceneViewport, PixelScalesOfTheMeshAndTheShader)
{
    // The scene is 700 units wide, so 1400 pixels give 2 per unit.
    EXPECT_FLOAT_EQ(pixelsPerUnit(1400), 2.0f);
    EXPECT_FLOAT_EQ(pixelsPerUnit(700), 1.0f);

    // The scale is the component's width times the context scale over 700: 525 x 2 / 700 = 1.5. A
    // zero or negative side gives 1 instead.
    const struct
    {
        float w, h, scale, px;
    } cases[] = {
        { 700, 500, 2, 2 }, { 700, 500, 1, 1 }, { 1400, 1000, 1, 2 }, { 525, 375, 2, 1.5f },
        { 0, 0, 2, 1 },     { 700, 0, 2, 1 },   { 0, 500, 2, 1 },     { -700, 500, 2, 1 },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(meshPixelScale(c.w, c.h, c.scale), c.px) << c.w << " x " << c.h << " at " << c.scale;
}

// The context's scale is what its viewport spans over the component it draws
// into: a host's scale of the window counts as much as the display's.
TEST(SceneViewport, ContextScaleFromTheViewportOverTheComponent)
{
    // The fallback counts only when the viewport or the component has no usable width. Otherwise
    // the quotient wins even against a larger fallback: 750 / 750 gives 1 although the fallback is
    // 2.
    const struct
    {
        const char* what;
        int viewport;
        float component;
        double fallback, scale;
    } cases[] = {
        { "unscaled", 1000, 1000, 1, 1 },
        { "host at 2", 2000, 1000, 1, 2 },
        { "host at 1.5", 1500, 1000, 1, 1.5 },
        { "host at 1.25 on a narrower editor", 1000, 800, 1, 1.25 },
        { "display at 2, host at 1.5", 3000, 1000, 2, 3 },
        { "back to 1 after 2", 750, 750, 2, 1 },
        { "viewport not set yet", 0, 1000, 1.5, 1.5 },
        { "component laid out at 0", 2000, 0, 2, 2 },
        { "negative width", 2000, -10, 1, 1 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(contextScale(c.viewport, c.component, c.fallback), c.scale) << c.what;
}
