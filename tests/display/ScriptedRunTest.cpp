#include "DisplayScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace reso::ufuk;

namespace
{
// What one item must hold at one step of the script. paint is the colour for
// a polyline or text, the fill (or else the outline) for a rectangle; point -1
// means the last point, and a rectangle or text is checked at its x and y.
struct ItemCheck
{
    int step, layer, index;
    int kind;
    size_t points;
    std::uint32_t paint;
    float alpha;
    int point;
    float x, y;
    const char* text;
};

struct LayerCounts
{
    int step;
    int used[6];
};

std::uint32_t paintOf(const Item& it)
{
    if (it.kind != 1)
        return it.colour;
    return it.fill != NO_COLOUR ? it.fill : it.outline;
}
} // namespace

// A moving peak over a flat floor; delta switches on at step 60, bypass at 120.
TEST(ScriptedRun, LayerContentsAtChosenSteps)
{
    const LayerCounts counts[] = {
        { 0, { 0, 13, 0, 3, 2, 0 } },   // row on the current line is hidden; needle landing
        { 30, { 7, 13, 0, 7, 2, 0 } },  // two rows with their slits; needle fully landed
        { 80, { 22, 13, 3, 7, 2, 1 } }, // delta: flame fill, flame, value; amber frame
        { 150, { 43, 13, 0, 2, 2, 1 } },// bypassed: no flame, stems only
    };
    const ItemCheck checks[] = {
        { 0, 3, 0, 0, 351, 0xEDE9E1, 1.0f, 0, 12.0f, 452.0f, "" },
        { 0, 3, 1, 0, 2, 0xFFBE26, 0.5f, -1, 172.0f, 195.65f, "" },
        { 0, 3, 2, 0, 4, 0xFFBE26, 1.0f, 0, 172.0f, 71.5f, "" },
        { 0, 1, 0, 0, 2, 0x2E2F35, 0.9f, -1, 712.0f, 106.0f, "" },
        { 0, 1, 8, 0, 4, 0xFFBE26, 1.0f, 0, 524.77f, 87.53f, "" },
        { 0, 1, 10, 2, 0, 0x8C8A85, 1.0f, 0, 524.77f, 102.53f, "4" },
        { 0, 4, 1, 1, 0, 0x0B0C0E, 0.62f, 0, 663.55f, 74.0f, "" },
        { 30, 0, 2, 0, 7, 0xFFBE26, 0.924f, 0, 246.0f, 359.68f, "" },
        { 30, 0, 6, 0, 7, 0xFFBE26, 0.896f, -1, 178.0f, 357.54f, "" },
        { 30, 3, 3, 0, 15, 0xEDE9E1, 0.35f, 0, 278.0f, 390.09f, "" },
        { 30, 3, 4, 1, 0, 0xFFBE26, 1.0f, 0, 290.75f, 366.3f, "" },
        { 30, 3, 5, 1, 0, 0x121315, 0.85f, 0, 279.0f, 351.3f, "" },
        { 30, 3, 6, 2, 0, 0xFFBE26, 1.0f, 0, 292.0f, 351.3f, "-6.0" },
        { 80, 2, 0, 0, 353, 0xFFBE26, 0.217f, -1, 712.0f, 452.0f, "" },
        { 80, 2, 1, 0, 351, 0xFFBE26, 0.985f, 0, 12.0f, 452.0f, "" },
        { 80, 2, 2, 2, 0, 0xFFBE26, 0.985f, 0, 492.0f, 382.0f, "-6.0" },
        { 80, 3, 0, 0, 351, 0xEDE9E1, 0.193f, 0, 12.0f, 452.0f, "" },
        { 80, 3, 1, 0, 2, 0xFFBE26, 0.303f, -1, 492.0f, 366.3f, "" },
        { 80, 5, 0, 1, 0, 0xFFBE26, 0.985f, 0, 12.0f, 48.0f, "" },
        { 150, 3, 0, 0, 351, 0x8C8A85, 0.144f, 0, 12.0f, 452.0f, "" },
        { 150, 3, 1, 0, 2, 0x6A6965, 0.999f, -1, 388.0f, 81.98f, "" },
        { 150, 1, 1, 0, 351, 0x6A6965, 0.6f, 0, 12.0f, 117.91f, "" },
        { 150, 1, 8, 0, 4, 0x8C8A85, 1.0f, 0, 524.77f, 87.53f, "" },
        { 150, 0, 2, 0, 7, 0x8C8A85, 0.154f, 0, 322.0f, 356.09f, "" },
    };

    auto model = std::make_unique<Ufuk>(Params {});
    kirne::test::DisplayScript script;
    Frame frame;
    size_t nextCount = 0;
    for (int step = 0; step <= 150; ++step)
    {
        if (step == 60)
            model->params.delta = true;
        if (step == 120)
            model->params.bypass = true;
        script.step(*model, step);
        model->frame(frame, 2 | 4 | 16 | 32, 0.0);
        if (nextCount == std::size(counts) || counts[nextCount].step != step)
            continue;

        for (int l = 0; l < 6; ++l)
            EXPECT_EQ(frame.used[(size_t) l], counts[nextCount].used[l]) << "step " << step << " layer " << l;
        ++nextCount;
        for (const auto& c : checks)
        {
            if (c.step != step)
                continue;
            const std::string where = "step " + std::to_string(step) + " layer " + std::to_string(c.layer) + " item "
                                      + std::to_string(c.index);
            ASSERT_LT(c.index, frame.used[(size_t) c.layer]) << where;
            const Item& it = frame.layers[(size_t) c.layer][(size_t) c.index];
            EXPECT_EQ(it.kind, c.kind) << where;
            EXPECT_EQ(paintOf(it), c.paint) << where;
            EXPECT_FLOAT_EQ(it.alpha, c.alpha) << where;
            if (c.kind == 0)
            {
                ASSERT_EQ(it.pts.size(), c.points) << where;
                const Pt& p = c.point < 0 ? it.pts.back() : it.pts[(size_t) c.point];
                EXPECT_FLOAT_EQ(p.x, c.x) << where;
                EXPECT_FLOAT_EQ(p.y, c.y) << where;
            }
            else
            {
                EXPECT_FLOAT_EQ(it.x, c.x) << where;
                EXPECT_FLOAT_EQ(it.y, c.y) << where;
                EXPECT_EQ(it.text, c.kind == 2 ? c.text : it.text) << where;
            }
        }
    }
    EXPECT_EQ(nextCount, std::size(counts));
    EXPECT_EQ(model->rowCount, 8);
}
