/*
 * Pins the rectangles and tracks that the rail, the top strip and the low-protect control use for
 * the mouse and for value entry. Each table is a function from a control number to a rectangle,
 * and a number it does not serve gives an empty one. The tests therefore list the served controls
 * together with numbers just outside, at the other table's edge and far off. Moving a control
 * means changing its rows here along with the layout.
 */
#include "LowProtect.h"
#include "Rail.h"
#include "TopStrip.h"

#include <gtest/gtest.h>

#include <vector>

using namespace reso::chrome;

namespace
{
using Rect = juce::Rectangle<float>;

// The control is a plain int so that rows can hold numbers such as -1 and 99 that belong to no
// control.
struct HitRow
{
    int control;
    Rect rect;
};

Ctl ctl (int value)
{
    return static_cast<Ctl> (value);
}

// An empty row is compared like any other, so {} demands the default rectangle at 0, 0 and not
// merely one without area.
void expectTable (Rect (*hit) (Ctl), const std::vector<HitRow>& rows)
{
    for (const auto& row : rows)
        EXPECT_EQ (hit (ctl (row.control)), row.rect) << "control " << row.control;
}
} // namespace

TEST (HitTables, StripHitCoversOnlyTheStripControls)
{
    // Controls 12 to 20 are served here; 11 and 21 are the first numbers outside. The numbers do
    // not follow the order on screen: 16 spans 364 to 636, between 14, which ends at 360, and 15,
    // which starts at 640.
    expectTable (stripHit, {
                               { 12, { 176, 8, 52, 24 } },
                               { 13, { 234, 8, 52, 24 } },
                               { 14, { 334, 7, 26, 26 } },
                               { 15, { 640, 7, 26, 26 } },
                               { 16, { 364, 7, 272, 26 } },
                               { 17, { 818, 8, 26, 24 } },
                               { 18, { 848, 8, 26, 24 } },
                               { 19, { 878, 8, 54, 24 } },
                               { 20, { 674, 8, 40, 24 } },
                               { -1, {} },
                               { 0, {} },
                               { 11, {} },
                               { 21, {} },
                               { 99, {} },
                           });
}

TEST (HitTables, RailHitCoversOnlyTheRailControls)
{
    // The rail serves 0 to 11, so its first empty number, 12, is where the strip's table begins.
    expectTable (railHit, {
                              { 0, { 736, 144, 240, 34 } },
                              { 1, { 736, 224, 240, 26 } },
                              { 2, { 736, 274, 240, 26 } },
                              { 3, { 736, 328, 118, 22 } },
                              { 4, { 858, 328, 118, 22 } },
                              { 5, { 736, 368, 118, 22 } },
                              { 6, { 858, 368, 118, 22 } },
                              { 7, { 806, 408, 164, 22 } },
                              { 8, { 806, 438, 164, 22 } },
                              { 9, { 806, 468, 164, 22 } },
                              { 10, { 742, 500, 110, 40 } },
                              { 11, { 860, 500, 110, 40 } },
                              { -1, {} },
                              { 12, {} },
                              { 21, {} },
                              { 99, {} },
                          });
}

// Controls 0 to 6 have both an entry area and a value box; from 7 on, both tables give nothing.
// Each value box lies inside its control's entry area: for control 3 the box spans 776 to 848 by
// 311 to 331, within 736 to 854 by 310 to 348.
TEST (HitTables, EntryAreasAndValueBoxesExistForTheSlidersOnly)
{
    expectTable (railEntryHit, {
                                   { 0, { 736, 58, 240, 128 } },
                                   { 1, { 736, 198, 240, 48 } },
                                   { 2, { 736, 248, 240, 48 } },
                                   { 3, { 736, 310, 118, 38 } },
                                   { 4, { 858, 310, 118, 38 } },
                                   { 5, { 736, 350, 118, 38 } },
                                   { 6, { 858, 350, 118, 38 } },
                                   { 7, {} },
                                   { 11, {} },
                                   { 12, {} },
                                   { -1, {} },
                                   { 99, {} },
                               });
    expectTable (railValueBox, {
                                   { 0, { 812, 82, 128, 52 } },
                                   { 1, { 878, 200, 92, 24 } },
                                   { 2, { 878, 250, 92, 24 } },
                                   { 3, { 776, 311, 72, 20 } },
                                   { 4, { 898, 311, 72, 20 } },
                                   { 5, { 776, 351, 72, 20 } },
                                   { 6, { 898, 351, 72, 20 } },
                                   { 7, {} },
                                   { 11, {} },
                                   { 12, {} },
                                   { -1, {} },
                                   { 99, {} },
                               });
}

// Unlike the hit tables, sliderTrack has no empty answer: a number outside the rail still gets x
// 864 and length 106, with y 0. A caller must therefore know that the control has a slider before
// it uses the track.
TEST (HitTables, SliderTrackIsDefinedForEveryRailControl)
{
    struct Row
    {
        int control;
        float x, y, length;
    };
    // Each y is the vertical centre of the control's railHit rectangle: control 0 has 144 + 34 / 2
    // = 161, and an empty rectangle gives 0. For controls 0 to 6 the track is inset by 6 at both
    // ends, so 736 and 240 become 742 and 228.
    const Row rows[] = {
        { 0, 742, 161, 228 },  { 1, 742, 237, 228 },  { 2, 742, 287, 228 }, { 3, 742, 339, 106 },
        { 4, 864, 339, 106 },  { 5, 742, 379, 106 },  { 6, 864, 379, 106 }, { 7, 864, 419, 106 },
        { 8, 864, 449, 106 },  { 9, 864, 479, 106 },  { 10, 864, 520, 106 }, { 11, 864, 520, 106 },
        { 12, 864, 0, 106 },   { -1, 864, 0, 106 },   { 99, 864, 0, 106 },
    };
    for (const auto& row : rows)
    {
        const auto track = sliderTrack (ctl (row.control));
        EXPECT_EQ (track.x, row.x) << "control " << row.control;
        EXPECT_EQ (track.y, row.y) << "control " << row.control;
        EXPECT_EQ (track.length, row.length) << "control " << row.control;
    }
}

// The same inset holds here: 246 + 6 = 252, 200 - 12 = 188, and y is the centre, 516 + 11 = 527.
TEST (HitTables, LowProtectAreas)
{
    EXPECT_EQ (lowProtectHit(), Rect (246, 516, 200, 22));
    EXPECT_EQ (lowProtectValueBox(), Rect (368, 499, 72, 20));
    const auto track = lowProtectTrack();
    EXPECT_EQ (track.x, 252.0f);
    EXPECT_EQ (track.y, 527.0f);
    EXPECT_EQ (track.length, 188.0f);
}

// One table serves both directions, from cell to parameter choice and back, which works only while
// applying it twice returns the start. With cell 0 mapped to 1, cell 1 must map to 0 and cell 2 to
// itself.
TEST (HitTables, StereoCellTableIsItsOwnInverse)
{
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_EQ (kStereoParamOfCell[static_cast<std::size_t> (kStereoParamOfCell[static_cast<std::size_t> (cell)])],
                   cell);
    EXPECT_EQ (kStereoParamOfCell[0], 1); // "LINK" is the stereo parameter's choice 1
}
