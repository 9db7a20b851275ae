/*
 * Checks how a Face collects drawing items: rect, text, line and label append to items and stamp
 * each one with the group current at that moment. Positions and sizes of shapes are rounded to two
 * decimals on the way in, while a text's size and tracking are kept as given. The tests also pin
 * every default of an Item, so a changed default shows here before it alters a drawing.
 */
#include "Face.h"

#include <gtest/gtest.h>

namespace reso::chrome
{
namespace
{
TEST (Rounding, KeepsTwoDecimalsHalfAwayFromZeroInDouble)
{
    // In double, 0.005f is slightly less than 0.005, so a hundredfold it stays under 0.5 and
    // rounds to 0; in float the product becomes exactly 0.5 and would round up. 0.125 is exact, so
    // 12.5 hundredths goes to 13, and the negative case to -13.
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

    // Only x and y are rounded here: 9.005 and 12.125 would lose their last decimal if size and
    // tracking went the same way.
    Face face;
    const auto& text = face.text ("t", 0.125f, -0.125f, "x", 9.005f, 0x123456, 12.125f);
    EXPECT_EQ (text.x, 0.13f);
    EXPECT_EQ (text.y, -0.13f);
    EXPECT_EQ (text.size, 9.005f);
    EXPECT_EQ (text.tracking, 12.125f);
}
TEST (Face, AppendsItemsWithEveryDefaultAndTheCurrentGroup)
{
    Face face;
    EXPECT_EQ (face.group, "root");

    face.rect ("a", 1, 2, 3, 4);
    face.group = "ust";
    face.text ("b", 0, 0, "x");
    face.line ("c", { { 0, 0 }, { 1, 1 } });
    face.group = "alt"; // later changes leave earlier items alone

    ASSERT_EQ (face.items.size(), 3u);
    EXPECT_EQ (face.items[0].group, "root");
    EXPECT_EQ (face.items[1].group, "ust");
    EXPECT_EQ (face.items[2].group, "ust");
    EXPECT_EQ (face.items[0].kind, 0);
    EXPECT_EQ (face.items[1].kind, 1);
    EXPECT_EQ (face.items[2].kind, 2);

    // A bare Item must agree with what the appenders leave unset. Its fill of 0xFFFFFFFF lies
    // outside the 24-bit colours and means that nothing is filled.
    const Item item;
    EXPECT_EQ (item.kind, 0);
    EXPECT_TRUE (item.name.empty() && item.group.empty() && item.icon.empty() && item.text.empty());
    EXPECT_EQ (item.x, 0.0f);
    EXPECT_EQ (item.y, 0.0f);
    EXPECT_EQ (item.w, 0.0f);
    EXPECT_EQ (item.h, 0.0f);
    EXPECT_EQ (item.fill, 0xFFFFFFFFu);
    EXPECT_EQ (item.stroke, 0xFFFFFFFFu);
    EXPECT_EQ (item.strokeWidth, 1.0f);
    EXPECT_EQ (item.opacity, 1.0f);
    EXPECT_FALSE (item.gradient);
    EXPECT_EQ (item.gradTop, 0u);
    EXPECT_EQ (item.gradBottom, 0u);
    EXPECT_FALSE (item.dropShadow);
    EXPECT_FALSE (item.innerShadow);
    for (const float v : { item.dropDx, item.dropDy, item.dropRadius, item.dropAlpha,
                           item.innerDx, item.innerDy, item.innerRadius, item.innerAlpha })
        EXPECT_EQ (v, 0.0f);
    EXPECT_EQ (item.size, 10.0f);
    EXPECT_EQ (item.tracking, 14.0f);
    EXPECT_EQ (item.align, 'L');
    EXPECT_EQ (item.colour, 0x8C8A85u);
    EXPECT_TRUE (item.runs.empty());
    EXPECT_FALSE (item.bold);
    EXPECT_TRUE (item.points.empty());
    EXPECT_FALSE (item.closed);
}

TEST (Face, AppendersSetOnlyTheirFields)
{
    Face face;
    // r, t and l are copies, so they hold whatever later appends do to face.items. The trailing
    // arguments are fill, stroke, stroke width and opacity; colour belongs to texts and lines and
    // keeps its default.
    const auto r = face.rect ("r", 1, 2, 3, 4, 0x111111, 0x222222, 2.5f, 0.5f);
    EXPECT_EQ (r.name, "r");
    EXPECT_EQ (r.fill, 0x111111u);
    EXPECT_EQ (r.stroke, 0x222222u);
    EXPECT_EQ (r.strokeWidth, 2.5f);
    EXPECT_EQ (r.opacity, 0.5f);
    EXPECT_EQ (r.colour, 0x8C8A85u);

    // After the text come size, colour, tracking, alignment and opacity. Width stays 0 because the
    // appender does not measure the text.
    const auto t = face.text ("t", 5, 6, "hello", 11, 0x333333, 12, 'R', 0.25f);
    EXPECT_EQ (t.text, "hello");
    EXPECT_EQ (t.size, 11.0f);
    EXPECT_EQ (t.colour, 0x333333u);
    EXPECT_EQ (t.tracking, 12.0f);
    EXPECT_EQ (t.align, 'R');
    EXPECT_EQ (t.opacity, 0.25f);
    EXPECT_EQ (t.fill, 0xFFFFFFFFu);
    EXPECT_EQ (t.w, 0.0f);

    // A line's own colour goes into colour, not stroke, which stays unset; the last two arguments
    // close the shape and fill it. A stroke width of 0 is stored as it is, and the points are
    // rounded like any position, 2.006 to 2.01.
    const auto l = face.line ("l", { { 1.004f, 2.006f }, { 3, 4 } }, 0x444444, 0.0f, 0.75f, true, 0x555555);
    ASSERT_EQ (l.points.size(), 2u);
    EXPECT_EQ (l.points[0].x, 1.0f);
    EXPECT_EQ (l.points[0].y, 2.01f);
    EXPECT_EQ (l.colour, 0x444444u);
    EXPECT_EQ (l.strokeWidth, 0.0f);
    EXPECT_EQ (l.opacity, 0.75f);
    EXPECT_TRUE (l.closed);
    EXPECT_EQ (l.fill, 0x555555u);
    EXPECT_EQ (l.stroke, 0xFFFFFFFFu);
}

// Left alignment needs two items because marker and caption differ in colour. The marker takes the
// given x and the name with " //" added; the caption keeps the plain name, so a lookup by that
// name finds the caption.
TEST (Face, LabelLeftAlignedPutsAFaintMarkerBeforeTheCaption)
{
    Face face;
    face.label ("DEPTH etiket", 742, 64, "DEPTH", 0xEDE9E1, 11, 'L');

    ASSERT_EQ (face.items.size(), 2u);
    const auto& marker = face.items[0];
    EXPECT_EQ (marker.name, "DEPTH etiket //");
    EXPECT_EQ (marker.text, "//");
    EXPECT_EQ (marker.colour, 0x6A6965u);
    EXPECT_EQ (marker.x, 742.0f);
    EXPECT_EQ (marker.y, 64.0f);

    const auto& caption = face.items[1];
    EXPECT_EQ (caption.name, "DEPTH etiket");
    EXPECT_EQ (caption.text, "DEPTH");
    EXPECT_EQ (caption.colour, 0xEDE9E1u);
    // At size 11 and tracking 14 the caption starts 21.05 to the right of the marker, after
    // rounding.
    EXPECT_EQ (caption.x, 763.05f);
    EXPECT_EQ (caption.y, 64.0f);

    for (const auto& item : face.items)
    {
        EXPECT_EQ (item.kind, 1);
        EXPECT_EQ (item.size, 11.0f);
        EXPECT_EQ (item.tracking, 14.0f);
        EXPECT_EQ (item.align, 'L');
        EXPECT_EQ (item.opacity, 1.0f);
    }
}

// With centre or right alignment x passes through unchanged and the marker takes the caption's
// colour, being part of the same text.
TEST (Face, LabelOtherwiseIsOneTextWithTheMarkerInside)
{
    for (const char align : { 'C', 'R' })
    {
        Face face;
        face.label ("baslik", 300, 20, "FOLDER", 0x8C8A85, 9, align);

        ASSERT_EQ (face.items.size(), 1u);
        const auto& item = face.items[0];
        EXPECT_EQ (item.name, "baslik");
        EXPECT_EQ (item.text, "// FOLDER");
        EXPECT_EQ (item.x, 300.0f);
        EXPECT_EQ (item.size, 9.0f);
        EXPECT_EQ (item.tracking, 14.0f);
        EXPECT_EQ (item.align, align);
        EXPECT_EQ (item.colour, 0x8C8A85u);
    }
}

TEST (Face, IdxAppendsABlankAndTheNumber)
{
    EXPECT_EQ (idx ("tik", 0), "tik 0");
    EXPECT_EQ (idx ("a b", -12), "a b -12");
}
} // namespace
} // namespace reso::chrome
