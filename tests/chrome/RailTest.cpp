/*
 * Checks the rail's controls through the items its painter emits: positions, selected cells and
 * the colours for bypass, delta, hover and press. railOf turns a RailModel into a Face, and modeOf
 * reaches a control's hover and press values inside the model. Nothing is rendered, so exact
 * colours can be compared, while positions that involve thirds or tick steps get a small
 * tolerance.
 */
#include "FaceLookup.h"
#include "Rail.h"

#include <gtest/gtest.h>

using namespace reso::chrome;

namespace
{
Face railOf (const RailModel& model)
{
    Face face;
    rail (face, model);
    return face;
}

// The reference points into the model, so set it before calling railOf; a face that was already
// built does not change.
Mode& modeOf (RailModel& model, Ctl control)
{
    return model.hot[static_cast<std::size_t> (control)].mode;
}

const char* const kReadouts[] = { "DEPTH deger", "SHARPNESS deger", "SELECTIVITY deger", "ATTACK deger",
                                  "RELEASE deger", "MIX deger", "TRIM deger" };
} // namespace

TEST (Rail, DefaultsDrawTheDepthScale)
{
    const RailModel model;
    const auto face = railOf (model);
    EXPECT_EQ (face.group, "ray");
    EXPECT_EQ (face.items.front().name, "ray");
    EXPECT_EQ (itemNamed (face, "DEPTH deger").text, "6.0");
    EXPECT_EQ (itemNamed (face, "DEPTH deger").align, 'R');
    // The cells begin at 806 and share 164 units. A third is about 54.67, so the default middle
    // cell, inset by 1, starts near 861.67.
    EXPECT_NEAR (itemNamed (face, "QUALITY secili").x, 806.0f + 164.0f / 3.0f + 1.0f, 0.006f);
    // Ticks run from 742 in steps of 11.4, so tick 20 stands at 970, less the half unit that
    // shifts each to the left. Ticks 0, 5, 10, 15 and 20 are the tall ones.
    for (int i = 0; i < 21; ++i)
    {
        const auto& tick = itemNamed (face, "DEPTH tik " + std::to_string (i));
        EXPECT_NEAR (tick.x, 742.0f + 11.4f * static_cast<float> (i) - 0.5f, 0.006f) << i;
        EXPECT_EQ (tick.h, i % 5 == 0 ? 4.0f : 2.0f) << i;
    }
    EXPECT_FALSE (hasItem (face, "DEPTH tik 21"));
    EXPECT_FALSE (hasItem (face, "SHARPNESS tik 0"));
    EXPECT_EQ (itemNamed (face, "MIX deger").colour, 0xE8E9ECu);
    EXPECT_EQ (itemNamed (face, "ATTACK deger").colour, 0xEDE9E1u);
}

TEST (Rail, BypassDimsEverythingButTheBypassButton)
{
    RailModel model;
    model.bypass = true;
    // Delta is on as well, to show that bypass overrides its lit look.
    model.delta = true;
    const auto face = railOf (model);

    EXPECT_EQ (itemNamed (face, "DELTA govde").fill, 0x1C1D21u); // the disabled look
    EXPECT_EQ (itemNamed (face, "DELTA lamba").fill, none);
    EXPECT_EQ (itemNamed (face, "BYPASS lamba").fill, 0x16171Au); // the "on" look
    EXPECT_EQ (itemNamed (face, "BYPASS yazi").colour, 0x16171Au);

    int fills = 0;
    for (const auto& item : face.items)
        if (item.name.size() > 6 && item.name.compare (item.name.size() - 6, 6, " dolgu") == 0)
        {
            EXPECT_EQ (item.fill, 0x3A3B40u) << item.name;
            ++fills;
        }
    // Without this count the loop would also pass if no fill had been drawn.
    EXPECT_EQ (fills, 7);
    for (const char* name : kReadouts)
        EXPECT_EQ (itemNamed (face, name).colour, 0x8C8A85u) << name;
    EXPECT_EQ (itemNamed (face, "DEPTH etiket").colour, 0x8C8A85u);
}

TEST (Rail, DeltaLightsOnlyWithoutBypass)
{
    RailModel model;
    model.delta = true;
    const auto on = railOf (model);
    EXPECT_EQ (itemNamed (on, "DELTA lamba").fill, 0x16171Au);
    EXPECT_EQ (itemNamed (on, "BYPASS lamba").fill, none);
    model.delta = false;
    const auto off = railOf (model);
    EXPECT_TRUE (itemNamed (off, "DELTA govde").gradient);
}

TEST (Rail, SelectedCellsFollowTheModel)
{
    RailModel model;
    model.stereoCell = 0;
    model.modeCell = 1;
    model.qualityCell = 2;
    const auto face = railOf (model);
    EXPECT_EQ (itemNamed (face, "STEREO secili").x, 807.0f); // "LINK", the first cell
    // MODE has two cells of 82 units, so cell 1 starts at 889 with the inset. QUALITY's cell 2
    // starts near 916.33.
    EXPECT_NEAR (itemNamed (face, "MODE secili").x, 806.0f + 82.0f + 1.0f, 0.006f);
    EXPECT_NEAR (itemNamed (face, "QUALITY secili").x, 806.0f + 2.0f * 164.0f / 3.0f + 1.0f, 0.006f);
}

TEST (Rail, CaptionsAnswerHoverAndPress)
{
    RailModel model;
    modeOf (model, Ctl::depth).press = 1.0f;
    modeOf (model, Ctl::sharpness).hover = 1.0f;
    modeOf (model, Ctl::mix).press = 1.0f;
    modeOf (model, Ctl::trim).hover = 1.0f;
    model.mixTrimColour = 0x40C0FF;
    const auto face = railOf (model);
    EXPECT_EQ (itemNamed (face, "DEPTH etiket").colour, 0xFFBE26u);
    EXPECT_EQ (itemNamed (face, "DEPTH etiket //").text, "//");
    EXPECT_EQ (itemNamed (face, "SHARPNESS etiket").colour, 0xEDE9E1u);
    EXPECT_EQ (itemNamed (face, "SELECTIVITY etiket").colour, 0x8C8A85u);
    EXPECT_EQ (itemNamed (face, "MIX etiket").colour, 0x40C0FFu);
    // TRIM is only hovered, so it takes the ordinary hover colour; the accent goes to the pressed
    // MIX.
    EXPECT_EQ (itemNamed (face, "TRIM etiket").colour, 0xEDE9E1u);
    EXPECT_EQ (itemNamed (face, "MIX deger").colour, 0x40C0FFu);

    // The pressed MIX slider's halo is in the mix/trim accent, not saffron.
    bool halo = false;
    // Searches all items, so it is enough that one item of this name carries the accent.
    for (const auto& item : face.items)
        if (item.name == "MIX kapak hale" && item.fill == 0x40C0FFu)
            halo = true;
    EXPECT_TRUE (halo);
}
