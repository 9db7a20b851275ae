/*
 * Checks the drawing list that wellFurniture builds from a WellModel: the selected band line, the
 * frequency scale, the focus edges, the reduction readout and the delta and bypass badges. A
 * typical test sets a few model fields, gets a Face from build, looks items up by name and
 * compares their text, geometry and colours with fixed numbers. Nothing is painted here, so
 * positions are the numbers stored in the items. Fields left alone keep the model's defaults, and
 * several expectations rest on those, such as band 4, a gain of 3.0 and focus edges at 100 and
 * 13000 Hz.
 */
#include "UfukGeometry.h"
#include "WellFurniture.h"

#include <gtest/gtest.h>

#include <vector>

namespace reso::chrome
{
namespace
{
// Returns the first item with the name. A missing one records a failure and yields a static empty
// item, so the test runs on without a null check. The reference points into the face, so a face
// passed as a temporary has to be used within the same expression.
const Item& find (const Face& face, const std::string& name)
{
    for (const auto& item : face.items)
        if (item.name == name)
            return item;

    ADD_FAILURE() << "no item " << name;
    static const Item missing;
    return missing;
}

// Looks without recording a failure, which the checks for an absent badge need.
bool has (const Face& face, const std::string& name)
{
    for (const auto& item : face.items)
        if (item.name == name)
            return true;
    return false;
}

Face build (const WellModel& model)
{
    Face face;
    wellFurniture (face, model);
    return face;
}

TEST (WellFurniture, LaysOutTheItemsInOrderWithTheirGroups)
{
    const auto face = build (WellModel {});

    std::vector<std::string> names;
    for (const auto& item : face.items)
        names.push_back (item.name);

    const std::vector<std::string> expectedStart { "hassasiyet etiketi //", "hassasiyet etiketi", "secili bant bilgisi",
                                                   "on kenar", "frekans tik 63", "frekans 63" };
    ASSERT_GE (names.size(), expectedStart.size());
    EXPECT_EQ (std::vector<std::string> (names.begin(), names.begin() + 6), expectedStart);

    const std::vector<std::string> expectedEnd { "focus alt sinir", "focus alt tutamak", "focus alt deger",
                                                 "focus ust sinir", "focus ust tutamak", "focus ust deger",
                                                 "focus bandi", "gecmis etiketi //", "gecmis etiketi", "gecmis suresi",
                                                 "toplam etiketi //", "toplam etiketi", "toplam tepe", "toplam deger",
                                                 "toplam birim" };
    EXPECT_EQ (std::vector<std::string> (names.end() - (long) expectedEnd.size(), names.end()), expectedEnd);
    // Four items come before the scale, whose ticks and labels alternate and make 18, and 15
    // follow: 37 in total.
    EXPECT_EQ (names.size(), 4u + 18u + expectedEnd.size());

    EXPECT_EQ (find (face, "secili bant bilgisi").group, "ekran");
    EXPECT_EQ (find (face, "frekans 16K").group, "zemin_cizgisi");
    EXPECT_EQ (find (face, "gecmis suresi").group, "zemin_cizgisi");
    EXPECT_EQ (find (face, "toplam birim").group, "toplam");
}

TEST (WellFurniture, TheSelectedBandLine)
{
    struct Case
    {
        double hz, gain, q;
        std::string expected;
    };
    const Case cases[] {
        { 4000.0, 3.0, 1.4, "BAND 4 · BELL · 4.00 KHZ · +3.0 DB · Q 1.40" },
        { 999.7, -2.25, 0.3, "BAND 4 · BELL · 1000 HZ · -2.2 DB · Q 0.30" },
        { 1000.0, 0.0, 8.0, "BAND 4 · BELL · 1.00 KHZ · +0.0 DB · Q 8.00" },
    };

    for (const auto& c : cases)
    {
        WellModel m;
        m.freqHz = c.hz;
        m.gainDb = c.gain;
        m.q = c.q;
        const auto face = build (m);
        const auto& line = find (face, "secili bant bilgisi");
        EXPECT_EQ (line.text, c.expected);
        EXPECT_EQ (line.x, 702.0f);
        EXPECT_EQ (line.y, 56.0f);
        EXPECT_EQ (line.align, 'R');
        EXPECT_EQ (line.size, 10.0f);
        EXPECT_EQ (line.tracking, 10.0f);
        EXPECT_EQ (line.colour, 0xEDE9E1u);
    }

    WellModel shelf;
    shelf.bandNo = 1;
    shelf.typeLabel = "LOW SHELF";
    shelf.freqHz = 80.0;
    EXPECT_EQ (find (build (shelf), "secili bant bilgisi").text, "BAND 1 · LOW SHELF · 80 HZ · +3.0 DB · Q 1.40");
}

// These labels use one decimal for kilohertz where the band line uses two, and they also pick the
// unit before rounding, so 999.6 stays in HZ.
TEST (WellFurniture, FormatsEdgeFrequencies)
{
    EXPECT_EQ (fmtHz (250.0), "250 HZ");
    EXPECT_EQ (fmtHz (2500.0), "2.5 KHZ");
    EXPECT_EQ (fmtHz (999.6), "1000 HZ");
    EXPECT_EQ (fmtHz (1000.0), "1.0 KHZ");
}

TEST (WellFurniture, TheFrequencyScale)
{
    const auto face = build (WellModel {});
    const auto& tick = find (face, "frekans tik 1K");
    EXPECT_FLOAT_EQ (tick.x, round2 (ufuk::xOfF (1000.0) - 0.5));
    EXPECT_EQ (tick.y, 457.0f);
    EXPECT_EQ (tick.h, 3.0f);
    EXPECT_EQ (tick.fill, 0x6A6965u);
    const auto& label = find (face, "frekans 63");
    EXPECT_EQ (label.text, "63");
    EXPECT_EQ (label.x, 36.0f);
    EXPECT_EQ (label.align, 'C');
    EXPECT_EQ (label.tracking, 8.0f);
    EXPECT_EQ (find (face, "frekans 16K").x, 688.0f);
}

TEST (WellFurniture, ReductionValueFitsBetweenPeakAndUnit)
{
    struct Case
    {
        double db;
        bool bypass;
        std::string text;
        float right, size;
    };
    const Case cases[] {
        { 1.5, false, "-1.5", 674.0f, 24.0f },
        { 12.3, false, "-12.3", 678.6f, (678.6f - 606.0f) * 24.0f / 75.84f },
        { 0.0, false, "0.0", 674.0f, 24.0f },
        { 12.3, true, "0.0", 674.0f, 24.0f },
        { 123.4, false, "-123.4", 678.6f, (678.6f - 606.0f) * 24.0f / (14.4f * 6 + 0.96f * 5) },
    };

    for (const auto& c : cases)
    {
        WellModel m;
        m.deepestCutDb = c.db;
        m.bypass = c.bypass;
        const auto face = build (m);
        const auto& value = find (face, "toplam deger");
        EXPECT_EQ (value.text, c.text);
        EXPECT_FLOAT_EQ (value.x, c.right) << c.db;
        EXPECT_NEAR (value.size, c.size, 1e-4) << c.db;
        // The text moves down by 1.02 for each unit of size lost: at 22.97 that is 496 + 1.05. The
        // tolerance leaves room for rounding to two decimals.
        EXPECT_NEAR (value.y, 496.0 + 1.02 * (24.0 - c.size), 0.006) << c.db;
        EXPECT_EQ (value.align, 'R');
        EXPECT_EQ (value.tracking, 4.0f);
    }
    WellModel m;
    m.deepestCutDb = 12.3;
    EXPECT_NEAR (find (build (m), "toplam deger").size, 22.97, 0.005);
}

// The colours follow bypassLook, since bypass itself is not set here. The amount runs from 0 to 1
// and is clamped, so 7.0 looks like 1.0.
TEST (WellFurniture, BypassDimsTheReadouts)
{
    WellModel m;
    m.bypassLook = 1.0;
    const auto face = build (m);
    EXPECT_EQ (find (face, "secili bant bilgisi").colour, 0x8C8A85u);
    EXPECT_EQ (find (face, "on kenar").fill, 0x8C8A85u);
    EXPECT_EQ (find (face, "toplam deger").colour, 0x6A6965u);
    EXPECT_EQ (find (face, "focus alt deger").colour, 0x8C8A85u);

    m.bypassLook = 0.5; // half way, halves to even
    // Red shows the rounding: 237 and 140 average 188.5, which goes to the even 188.
    EXPECT_EQ (find (build (m), "secili bant bilgisi").colour, mix (0xEDE9E1, 0x8C8A85, 0.5f));
    m.bypassLook = 7.0;
    EXPECT_EQ (find (build (m), "on kenar").fill, 0x8C8A85u);
}

// Edge 1 is the upper one. The line's opacity goes from 0.22 to 0.45 by hover and to 0.6 by press:
// half a press gives 0.22 + 0.5 * 0.38 = 0.41. Its colour is still pale at half a press and
// saffron at 0.6, whereas the handle and the value blend gradually.
TEST (WellFurniture, FocusEdgesFollowTheirHoverAndPress)
{
    WellModel rest;
    const auto face = build (rest);
    for (const char* part : { "alt", "ust" })
    {
        const auto& line = find (face, std::string ("focus ") + part + " sinir");
        EXPECT_EQ (line.fill, 0xEDE9E1u);
        EXPECT_FLOAT_EQ (line.opacity, 0.22f);
        EXPECT_EQ (find (face, std::string ("focus ") + part + " tutamak").fill, 0xEDE9E1u);
        EXPECT_EQ (find (face, std::string ("focus ") + part + " deger").colour, 0xEDE9E1u);
    }

    const auto xl = round2 (ufuk::xOfF (100.0));
    const auto& low = find (face, "focus alt tutamak");
    ASSERT_EQ (low.points.size(), 3u);
    EXPECT_TRUE (low.closed);
    // The middle point lies 5 units inside the focus range, to the right for the low edge and to
    // the left for the high one.
    EXPECT_FLOAT_EQ (low.points[1].x, round2 (xl + 5.0));
    EXPECT_EQ (low.points[1].y, 486.0f);
    EXPECT_FLOAT_EQ (find (face, "focus ust tutamak").points[1].x, round2 (ufuk::xOfF (13000.0) - 5.0));
    const auto& lowValue = find (face, "focus alt deger");
    EXPECT_EQ (lowValue.text, "100 HZ");
    EXPECT_EQ (lowValue.align, 'L');
    EXPECT_EQ (find (face, "focus ust deger").text, "13.0 KHZ");
    EXPECT_EQ (find (face, "focus ust deger").align, 'R');

    struct Case
    {
        int edge;
        Mode mode;
        std::uint32_t fill;
        float opacity;
        std::uint32_t ink;
    };
    const Case cases[] {
        { 1, { 1.0f, 0.0f }, 0xEDE9E1, 0.45f, 0xEDE9E1 },
        { 1, { 1.0f, 1.0f }, 0xFFBE26, 0.6f, 0xFFBE26 },
        { 1, { 0.0f, 0.5f }, 0xEDE9E1, 0.41f, mix (0xEDE9E1, 0xFFBE26, 0.5f) },
        { 1, { 0.0f, 0.6f }, 0xFFBE26, 0.448f, mix (0xEDE9E1, 0xFFBE26, 0.6f) },
    };
    for (const auto& c : cases)
    {
        WellModel m;
        m.edge = c.edge;
        m.edgeMode = c.mode;
        const auto f = build (m);
        const auto& line = find (f, "focus ust sinir");
        EXPECT_EQ (line.fill, c.fill) << c.mode.hover << "/" << c.mode.press;
        EXPECT_NEAR (line.opacity, c.opacity, 1e-6) << c.mode.hover << "/" << c.mode.press;
        EXPECT_EQ (find (f, "focus ust tutamak").fill, c.ink);
        EXPECT_EQ (find (f, "focus ust deger").colour, c.ink);
        EXPECT_FLOAT_EQ (find (f, "focus alt sinir").opacity, 0.22f); // the other edge rests
    }
}

// The painter strokes every polyline wider than 0 in its colour, and the colour
// none then reads as opaque white: a filled shape must have width 0 to stay
// without an outline.
TEST (WellFurniture, FilledPolylinesHaveNoOutline)
{
    std::vector<WellModel> models (5);
    models[1].edge = 0;
    models[1].edgeMode = { 1.0f, 0.0f };
    models[2].edge = 1;
    models[2].edgeMode = { 1.0f, 1.0f };
    models[3].bypass = true;
    models[3].bypassLook = 1.0;
    models[4].delta = true;
    models[4].focusLowHz = 20.0;
    models[4].focusHighHz = 22000.0;

    for (size_t i = 0; i < models.size(); ++i)
    {
        int filled = 0;
        for (const auto& item : build (models[i]).items)
        {
            if (item.kind != 2 || ! item.closed || item.fill == none)
                continue;
            ++filled;
            EXPECT_EQ (item.strokeWidth, 0.0f) << item.name << " in model " << i;
        }
        // The count keeps the loop from passing when it finds no filled shape at all.
        EXPECT_EQ (filled, 2) << "model " << i; // the two edge handles
    }
}

// Both ends are held within the well, 12.5 to 711.5, so the band is 699 wide. The lines start half
// a unit further left, at 12 and 711. With both edges at 21000 Hz the band collapses to a width of
// 0 at the right side.
TEST (WellFurniture, EdgesBeyondTheWellAreHeldAtItsSides)
{
    WellModel m;
    m.focusLowHz = 20.0;
    m.focusHighHz = 22000.0;
    auto face = build (m);
    EXPECT_EQ (find (face, "focus alt sinir").x, 12.0f);
    EXPECT_EQ (find (face, "focus ust sinir").x, 711.0f);
    EXPECT_EQ (find (face, "focus bandi").x, 12.5f);
    EXPECT_EQ (find (face, "focus bandi").w, 699.0f);

    m.focusLowHz = m.focusHighHz = 21000.0;
    face = build (m);
    EXPECT_EQ (find (face, "focus bandi").x, 711.5f);
    EXPECT_EQ (find (face, "focus bandi").w, 0.0f);
}

// Bypass suppresses the delta badge, so the row with both flags expects the same badge as bypass
// alone.
TEST (WellFurniture, BadgeForDeltaOrBypassWithBypassWinning)
{
    struct Case
    {
        bool delta, bypass;
        const char* badge;
        const char* text;
        std::uint32_t fill;
    };
    const Case cases[] {
        { false, false, nullptr, nullptr, 0 },
        { true, false, "delta rozet", "DELTA · REMOVED ONLY", 0xFFBE26 },
        { false, true, "bypass rozet", "BYPASS · KIRNE IS OFF", 0xEDE9E1 },
        { true, true, "bypass rozet", "BYPASS · KIRNE IS OFF", 0xEDE9E1 },
    };
    for (const auto& c : cases)
    {
        WellModel m;
        m.delta = c.delta;
        m.bypass = c.bypass;
        const auto face = build (m);
        EXPECT_EQ (has (face, "delta rozet") || has (face, "bypass rozet"), c.badge != nullptr);
        if (c.badge == nullptr)
            continue;
        EXPECT_FALSE (has (face, c.delta && ! c.bypass ? "bypass rozet" : "delta rozet"));
        const auto& box = find (face, c.badge);
        EXPECT_EQ (box.fill, c.fill);
        EXPECT_EQ (box.x, 26.0f);
        EXPECT_EQ (box.w, 200.0f);
        const auto& text = find (face, std::string (c.badge) + " yazi");
        EXPECT_EQ (text.text, c.text);
        EXPECT_EQ (text.colour, 0x16171Au);
        EXPECT_EQ (text.align, 'C');
        EXPECT_EQ (text.x, 126.0f);
        EXPECT_EQ (text.y, 500.5f);
    }
}
} // namespace
} // namespace reso::chrome
