/*
 * Builds the low-protect control into a fresh Face for each model and looks its items up by name,
 * checking the texts, geometry and colours that the model's mode and bypass flag lead to. Renaming
 * an item in lowProtect breaks these lookups.
 */
#include "FaceLookup.h"
#include "LowProtect.h"

#include <gtest/gtest.h>

using namespace reso::chrome;

namespace
{
Face lowProtectOf (const LowProtectModel& model)
{
    Face face;
    lowProtect (face, model);
    return face;
}
} // namespace

TEST (LowProtect, DrawsCaptionReadoutAndSlider)
{
    const auto face = lowProtectOf ({});
    EXPECT_EQ (face.group, "low_protect");
    EXPECT_EQ (itemNamed (face, "LOW PROTECT etiket //").x, 252.0f);
    EXPECT_EQ (itemNamed (face, "LOW PROTECT deger").text, "250 HZ");
    EXPECT_EQ (itemNamed (face, "LOW PROTECT deger").colour, 0xEDE9E1u);
    const auto& track = itemNamed (face, "LOW PROTECT iz");
    EXPECT_EQ (track.y + track.h / 2.0f, 526.0f); // drawn on 526, hit on 527
    // The default model fills the whole track, the same 188 that the mouse track measures.
    EXPECT_EQ (itemNamed (face, "LOW PROTECT dolgu").w, 188.0f);
    EXPECT_EQ (itemNamed (face, "LOW PROTECT kapak").h, 12.0f);
    EXPECT_FALSE (hasItem (face, "LOW PROTECT tik 0"));
}

TEST (LowProtect, BypassDimsTheControlButNotItsCaption)
{
    LowProtectModel model;
    model.bypassed = true;
    struct Case
    {
        Mode mode;
        std::uint32_t caption;
    };
    // The caption's colour follows the mode even while bypassed, whereas readout, fill and cap
    // take the same dimmed colours in all three modes.
    const Case cases[] = { { { 0, 0 }, 0x8C8A85 }, { { 1, 0 }, 0xEDE9E1 }, { { 0, 1 }, 0xFFBE26 } };
    for (const auto& c : cases)
    {
        model.mode = c.mode;
        const auto face = lowProtectOf (model);
        EXPECT_EQ (itemNamed (face, "LOW PROTECT etiket").colour, c.caption);
        EXPECT_EQ (itemNamed (face, "LOW PROTECT deger").colour, 0x8C8A85u);
        EXPECT_EQ (itemNamed (face, "LOW PROTECT dolgu").fill, 0x3A3B40u);
        EXPECT_EQ (itemNamed (face, "LOW PROTECT kapak").fill, 0x8C8A85u);
    }
}
