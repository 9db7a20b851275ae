/*
 * Checks the colour mixing and the widget builders raised, slider2, segmented2 and bigButton2 by
 * the items they append to a Face. Most checks look up an item under the widget's name plus a
 * suffix and compare its fields; a few paint the result and examine the image. Blended colours
 * come from st and mix, whose rounding shows up in the widget expectations as well. The first
 * number of a Mode is the hover amount and the second the press amount, with 0 to 1 as the
 * effective range. Some tests also rely on item order, with the body first or the thumb last.
 */
#include "Painting.h"
#include "Widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace reso::chrome
{
namespace
{
// Gives null for a missing name, so a test can also demand absence. The pointer refers into the
// face and must not be kept beyond it.
const Item* find (const Face& face, const std::string& name)
{
    for (const auto& item : face.items)
        if (item.name == name)
            return &item;

    return nullptr;
}

// Needed for the slider's two halos, which share one name and can't be told apart by find.
int count (const Face& face, const std::string& name)
{
    int n = 0;

    for (const auto& item : face.items)
        n += item.name == name ? 1 : 0;

    return n;
}

// The colour goes from the base towards hover by the larger of the two amounts, then on towards
// press by the press amount. A full press therefore gives the press colour whatever the hover is,
// and amounts outside 0 to 1 act like the nearer end.
TEST (StateColour, MixesTowardsHoverThenPress)
{
    struct Case
    {
        std::uint32_t base, hover, press;
        Mode m;
        std::uint32_t expected;
    };

    const Case cases[] {
        { 0x2A2B30, 0x37383F, 0x25252A, { 0, 0 }, 0x2A2B30 },
        { 0x2A2B30, 0x37383F, 0x25252A, { 1, 0 }, 0x37383F },
        { 0x2A2B30, 0x37383F, 0x25252A, { 0, 1 }, 0x25252A },
        { 0x2A2B30, 0x37383F, 0x25252A, { 1, 1 }, 0x25252A },
        { 0x2A2B30, 0x37383F, 0x25252A, { 0.3f, 1 }, 0x25252A },
        { 0x2A2B30, 0x37383F, 0x25252A, { 5, 0 }, 0x37383F },
        { 0x2A2B30, 0x37383F, 0x25252A, { 0, 5 }, 0x25252A },
        { 0x2A2B30, 0x37383F, 0x25252A, { -1, -1 }, 0x2A2B30 },
        // First to 50 by the larger amount, then half way on to 200.
        { 0x000000, 0x646464, 0xC8C8C8, { 0.2f, 0.5f }, 0x7D7D7D },
        { 0x000000, 0x646464, 0xC8C8C8, { 0.5f, 0 }, 0x323232 },
        { 0xFF0000, 0x00FF00, 0x0000FF, { 0.25f, 0 }, 0xBF4000 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (st (c.base, c.hover, c.press, c.m), c.expected) << std::hex << c.base << " " << c.m.hover << "/" << c.m.press;
}

// A tie goes to the even number: 0.5 becomes 0 and 1.5 becomes 2. The amount is clamped to 0 to 1,
// and NaN counts as 0, so it gives the first colour.
TEST (StateColour, MixClampsAndRoundsHalfToEven)
{
    struct Case
    {
        std::uint32_t a, b;
        float t;
        std::uint32_t expected;
    };

    const Case cases[] {
        { 0x000000, 0x010101, 0.5f, 0x000000 },
        { 0x010101, 0x020202, 0.5f, 0x020202 },
        { 0x102030, 0x405060, -1.0f, 0x102030 },
        { 0x102030, 0x405060, 2.0f, 0x405060 },
        { 0x102030, 0x405060, std::numeric_limits<float>::quiet_NaN(), 0x102030 },
        { 0xFFFFFF, 0x000000, 0.5f, 0x808080 }, // 127.5 rounds to the even 128
        { 0x6A6965, 0x8C8A85, 1.0f, 0x8C8A85 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (mix (c.a, c.b, c.t), c.expected) << std::hex << c.a << " -> " << c.b << " by " << c.t;
}

// The saffron outline marks the active state, and the light strip along the top is left out. The
// body has no flat fill because its gradient paints it.
TEST (Raised, ActiveHasASaffronOutlineAndNoEdgeLight)
{
    Face face;
    raised (face, "UNDO", 10, 5, 60, 24, "UNDO", 0x8C8A85, {}, true, false, 10);

    const auto* body = find (face, "UNDO govde");
    ASSERT_NE (body, nullptr);
    EXPECT_EQ (body->stroke, 0xFFBE26u);
    EXPECT_EQ (body->fill, none);
    EXPECT_TRUE (body->gradient);
    EXPECT_EQ (body->gradTop, 0x2A2B30u);
    EXPECT_EQ (body->gradBottom, 0x1F2024u);
    EXPECT_EQ (find (face, "UNDO kenar isik"), nullptr);

    const auto* label = find (face, "UNDO yazi");
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->x, 40.0f);
    EXPECT_EQ (label->y, 10.5f);
    EXPECT_EQ (label->align, 'C');
    EXPECT_EQ (label->size, 10.0f);
    EXPECT_EQ (label->colour, 0x8C8A85u);
}

// The lift is 1 - 2 * press and reaches 0 at half a press. At 0.25 it is 0.5, so the drop shadow
// has alpha 0.25 and the light opacity 0.025, while the inner shadow already has 0.6 * 0.25 =
// 0.15. From 0.5 on, the drop shadow and the light are absent rather than transparent.
TEST (Raised, InactiveLiftsWhileLessThanHalfPressed)
{
    struct Case
    {
        float press;
        bool light, drop, inner;
    };

    for (const auto& c : { Case { 0, true, true, false }, Case { 0.25f, true, true, true }, Case { 0.5f, false, false, true }, Case { 1, false, false, true } })
    {
        Face face;
        // The uneven position and width show the rounding to two decimals: the light starts one
        // unit in at 11.33 and is 60.004 - 2 = 58 wide.
        raised (face, "b", 10.333f, 5, 60.004f, 24, "B", 0x6A6965, { 0, c.press }, false, false, 9);
        const auto* body = find (face, "b govde");
        ASSERT_NE (body, nullptr);
        EXPECT_EQ (body->stroke, 0x000000u) << c.press;
        EXPECT_EQ (body->dropShadow, c.drop) << c.press;
        EXPECT_EQ (body->innerShadow, c.inner) << c.press;

        if (c.drop)
        {
            EXPECT_EQ (body->dropDy, 1.0f);
            EXPECT_EQ (body->dropRadius, 4.0f);
            EXPECT_FLOAT_EQ (body->dropAlpha, (1.0f - 2.0f * c.press) * 0.5f);
        }

        if (c.inner)
        {
            EXPECT_EQ (body->innerDy, 1.0f);
            EXPECT_EQ (body->innerRadius, 4.0f);
            EXPECT_FLOAT_EQ (body->innerAlpha, 0.6f * c.press);
        }

        const auto* light = find (face, "b kenar isik");
        ASSERT_EQ (light != nullptr, c.light) << c.press;

        if (light != nullptr)
        {
            EXPECT_EQ (light->x, 11.33f);
            EXPECT_EQ (light->y, 6.0f);
            EXPECT_EQ (light->w, 58.0f);
            EXPECT_EQ (light->h, 1.0f);
            EXPECT_EQ (light->fill, 0xFFFFFFu);
            EXPECT_FLOAT_EQ (light->opacity, (1.0f - 2.0f * c.press) * 0.05f);
        }

        // The label brightens towards the bright text by the press.
        EXPECT_EQ (find (face, "b yazi")->colour, mix (0x6A6965, 0xEDE9E1, c.press));
    }
}

// Disabled beats the other arguments: the active flag, the full hover and press and the bright
// text colour leave no trace, and two plain items remain.
TEST (Raised, DisabledIsFlat)
{
    Face face;
    raised (face, "b", 0, 0, 40, 20, "OFF", 0xEDE9E1, { 1, 1 }, true, true, 10);

    ASSERT_EQ (face.items.size(), 2u);
    EXPECT_EQ (face.items[0].name, "b govde");
    EXPECT_EQ (face.items[0].fill, 0x1C1D21u);
    EXPECT_EQ (face.items[0].stroke, 0x2E2F35u);
    EXPECT_FALSE (face.items[0].gradient || face.items[0].dropShadow || face.items[0].innerShadow);
    EXPECT_EQ (face.items[1].name, "b yazi");
    EXPECT_EQ (face.items[1].colour, 0x6A6965u);
    EXPECT_EQ (face.items[1].x, 20.0f);
    EXPECT_EQ (face.items[1].y, 3.5f);
}

// 21 ticks make 20 steps over 228 units, 11.4 each. A tick is one unit wide and starts half a unit
// early to centre on its step, so the second is at 742 + 11.4 - 0.5 = 752.9 and the last at 969.5.
// Indices 0, 5, 10, 15 and 20 are taller.
TEST (Slider, TicksEveryStepWithTallerFifths)
{
    Face face;
    slider2 (face, "DEPTH", 742, 90, 228, 0.5, true, true, 21, 0, {}, 0xFFBE26);

    for (int i = 0; i < 21; ++i)
    {
        const auto* tick = find (face, idx ("DEPTH tik", i));
        ASSERT_NE (tick, nullptr) << i;
        EXPECT_EQ (tick->x, round2 (742.0f + (float) i * 11.4f - 0.5f)) << i;
        EXPECT_EQ (tick->y, 98.0f);
        EXPECT_EQ (tick->w, 1.0f);
        EXPECT_EQ (tick->h, i % 5 == 0 ? 4.0f : 2.0f) << i;
        EXPECT_EQ (tick->fill, 0x6A6965u);
    }

    EXPECT_EQ (find (face, idx ("DEPTH tik", 1))->x, 752.9f);
    EXPECT_EQ (find (face, idx ("DEPTH tik", 20))->x, 969.5f);
    EXPECT_EQ (find (face, idx ("DEPTH tik", 21)), nullptr);
}

// With one tick, width / (count - 1) would divide by zero, so this case needs a position of its
// own: the start, 100 - 0.5.
TEST (Slider, OneTickSitsAtTheStartAndNoneDrawNone)
{
    Face one;
    slider2 (one, "s", 100, 50, 200, 0.3, false, true, 1, 0, {}, 0xFFBE26);
    const auto* tick = find (one, "s tik 0");
    ASSERT_NE (tick, nullptr);
    EXPECT_EQ (tick->x, 99.5f);
    EXPECT_EQ (tick->h, 4.0f);

    Face zero;
    slider2 (zero, "s", 100, 50, 200, 0.3, false, true, 0, 0, {}, 0xFFBE26);
    EXPECT_EQ (find (zero, "s tik 0"), nullptr);
}

// An empty fill is still an item, with a width of 0, and must leave the painted image unchanged.
// The thumb is centred on the value and so hangs half over the left end: 3 wide, it starts at
// 98.5.
TEST (Slider, ValueZeroHasAnEmptyFillAndACentredThumb)
{
    Face face;
    slider2 (face, "s", 100, 50, 200, 0.0, true, true, 0, 0, {}, 0xFFBE26);

    const auto* track = find (face, "s iz");
    ASSERT_NE (track, nullptr);
    EXPECT_EQ (track->y, 48.5f);
    EXPECT_EQ (track->h, 3.0f);
    EXPECT_EQ (track->w, 200.0f);
    EXPECT_EQ (track->fill, 0x0D0E10u);

    const auto* fill = find (face, "s dolgu");
    ASSERT_NE (fill, nullptr);
    EXPECT_EQ (fill->w, 0.0f);
    EXPECT_EQ (fill->fill, 0xFFBE26u);

    const auto* thumb = find (face, "s kapak");
    ASSERT_NE (thumb, nullptr);
    EXPECT_EQ (thumb->x + thumb->w / 2.0f, 100.0f);
    EXPECT_EQ (thumb->y, 39.0f);
    EXPECT_EQ (thumb->w, 3.0f);
    EXPECT_EQ (thumb->h, 22.0f);
    EXPECT_EQ (thumb->fill, 0xEDE9E1u);
    EXPECT_TRUE (thumb->dropShadow);
    EXPECT_EQ (thumb->dropDy, 1.0f);
    EXPECT_EQ (thumb->dropRadius, 3.0f);
    EXPECT_EQ (thumb->dropAlpha, 0.6f);

    // Nothing of the empty fill reaches the image.
    Face fillOnly;
    fillOnly.items.push_back (*fill);
    EXPECT_TRUE (untouched (paintInto (fillOnly, 320, 80)));
}

// Infinity is treated like NaN and draws as 0, not as a full slider. The half hover and press
// bring in both halos, so their positions are compared too.
TEST (Slider, NonFiniteValuesDrawAsZero)
{
    Face zero;
    slider2 (zero, "s", 100, 50, 200, 0.0, false, true, 5, 0, { 0.5f, 0.5f }, 0xFFBE26);

    for (const double value : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        Face face;
        slider2 (face, "s", 100, 50, 200, value, false, true, 5, 0, { 0.5f, 0.5f }, 0xFFBE26);
        ASSERT_EQ (face.items.size(), zero.items.size());

        for (size_t i = 0; i < face.items.size(); ++i)
        {
            EXPECT_EQ (face.items[i].x, zero.items[i].x) << face.items[i].name;
            EXPECT_EQ (face.items[i].w, zero.items[i].w) << face.items[i].name;
        }
    }
}

// A thumb height of 0 picks the default, 22 for the primary slider and 14 for the other, and 18
// overrides it. Press brightens the secondary fill, but not once the slider is disabled. The green
// argument appears in none of the fills, since it colours the press halo instead.
TEST (Slider, FillColourAndThumbHeightFollowTheLook)
{
    struct Case
    {
        bool primary, enabled;
        float press, thumbH;
        std::uint32_t fill, thumb;
        float thumbHeight, trackHeight;
    };

    const Case cases[] {
        { true, true, 0, 0, 0xFFBE26, 0xEDE9E1, 22, 3 },
        { true, false, 0, 0, 0x3A3B40, 0x8C8A85, 22, 3 },
        { false, true, 0, 0, 0x8C8A85, 0xEDE9E1, 14, 2 },
        { false, true, 1, 0, 0xEDE9E1, 0xEDE9E1, 14, 2 },
        { false, false, 1, 0, 0x3A3B40, 0x8C8A85, 14, 2 },
        { false, true, 0, 18, 0x8C8A85, 0xEDE9E1, 18, 2 },
    };

    for (const auto& c : cases)
    {
        Face face;
        slider2 (face, "s", 0, 50, 100, 0.25, c.primary, c.enabled, 0, c.thumbH, { 0, c.press }, 0x00FF00);
        EXPECT_EQ (find (face, "s dolgu")->fill, c.fill);
        EXPECT_EQ (find (face, "s dolgu")->w, 25.0f);
        EXPECT_EQ (find (face, "s kapak")->fill, c.thumb);
        EXPECT_EQ (find (face, "s kapak")->h, c.thumbHeight);
        EXPECT_EQ (find (face, "s iz")->h, c.trackHeight);
    }
}

// A full press removes the hover halo, so full hover and press together give one halo, while half
// of each gives two. The track brightens by the larger amount: 13 and 26 average 19.5, which
// rounds to 20, or 0x14.
TEST (Slider, HalosFollowHoverAndPress)
{
    struct Case
    {
        Mode m;
        int halos;
        std::uint32_t track;
    };

    for (const auto& c : { Case { { 0, 0 }, 0, 0x0D0E10 }, Case { { 1, 0 }, 1, 0x1A1B1F }, Case { { 0, 1 }, 1, 0x1A1B1F },
                           Case { { 1, 1 }, 1, 0x1A1B1F }, Case { { 0.5f, 0.5f }, 2, 0x141418 } }) // 19.5, 20.5 and 23.5 round to even
    {
        Face face;
        slider2 (face, "s", 100, 50, 200, 0.5, false, true, 0, 0, c.m, 0x00FF00);
        EXPECT_EQ (count (face, "s kapak hale"), c.halos) << c.m.hover << "/" << c.m.press;
        EXPECT_EQ (find (face, "s iz")->fill, c.track) << c.m.hover << "/" << c.m.press;
    }

    Face hover;
    slider2 (hover, "s", 100, 50, 200, 0.5, false, true, 0, 0, { 1, 0 }, 0x00FF00);
    const auto* halo = find (hover, "s kapak hale");
    EXPECT_EQ (halo->fill, 0xEDE9E1u);
    EXPECT_FLOAT_EQ (halo->opacity, 0.14f);
    // The thumb is centred at 100 + 200 * 0.5 = 200. The hover halo reaches 4 units to each side
    // of that centre and 3 above and below the 14 high thumb; the press halo reaches 5 and 4.
    EXPECT_EQ (halo->x, 196.0f);
    EXPECT_EQ (halo->y, 40.0f);
    EXPECT_EQ (halo->w, 8.0f);
    EXPECT_EQ (halo->h, 20.0f);

    Face press;
    slider2 (press, "s", 100, 50, 200, 0.5, false, true, 0, 0, { 0, 1 }, 0x00FF00);
    halo = find (press, "s kapak hale");
    EXPECT_EQ (halo->fill, 0x00FF00u);
    EXPECT_FLOAT_EQ (halo->opacity, 0.3f);
    EXPECT_EQ (halo->x, 195.0f);
    EXPECT_EQ (halo->w, 10.0f);
    EXPECT_EQ (halo->h, 22.0f);

    // Both halos sit between the track and the thumb, the thumb last.
    EXPECT_EQ (press.items.back().name, "s kapak");
}

// The mode names cell 0 as hot and fully pressed, but with no cells that index must have no
// effect.
TEST (Segmented, WithoutLabelsOnlyTheBox)
{
    Face face;
    segmented2 (face, "mod", 10, 10, 120, {}, 0, 24, true, { { 1, 1 }, 0 });
    ASSERT_EQ (face.items.size(), 1u);
    EXPECT_EQ (face.items[0].name, "mod kutu");
    EXPECT_EQ (face.items[0].fill, 0x141517u);
    EXPECT_EQ (face.items[0].stroke, 0x2E2F35u);
}

// An index outside 0 to 2 leaves the control without a selected cell instead of being clamped to
// the nearest label.
TEST (Segmented, SelectedOutsideTheLabelsSelectsNothing)
{
    for (const int selected : { -1, 3, 99 })
    {
        Face face;
        segmented2 (face, "mod", 10, 10, 120, { "SOFT", "HARD", "AUTO" }, selected, 24, true, {});
        EXPECT_EQ (find (face, "mod secili"), nullptr) << selected;
        EXPECT_EQ (find (face, "mod secili ust"), nullptr) << selected;

        // Box, two separators and three labels.
        ASSERT_EQ (face.items.size(), 6u);
        EXPECT_EQ (find (face, "mod SOFT")->colour, 0x6A6965u);
    }
}

// Three labels in 120 units give cells of 40. The selected one is inset by 1 on each side, hence
// 11, 38 and 22. Separators stand on the left boundary of a cell, except the first, so number 2 is
// at 10 + 80 = 90. HARD is centred in the second cell at 10 + 40 + 20 = 70.
TEST (Segmented, CellsSeparatorsAndLabels)
{
    Face face;
    segmented2 (face, "mod", 10, 10, 120, { "SOFT", "HARD", "AUTO" }, 0, 24, true, {});

    const auto* cell = find (face, "mod secili");
    ASSERT_NE (cell, nullptr);
    EXPECT_EQ (cell->x, 11.0f);
    EXPECT_EQ (cell->y, 11.0f);
    EXPECT_EQ (cell->w, 38.0f);
    EXPECT_EQ (cell->h, 22.0f);
    EXPECT_TRUE (cell->gradient);
    EXPECT_EQ (cell->gradTop, 0x303137u);
    EXPECT_EQ (cell->gradBottom, 0x2A2B30u);
    EXPECT_FALSE (cell->innerShadow);

    const auto* top = find (face, "mod secili ust");
    ASSERT_NE (top, nullptr);
    EXPECT_EQ (top->h, 1.0f);
    EXPECT_EQ (top->fill, 0xEDE9E1u);
    EXPECT_EQ (top->opacity, 0.55f);

    EXPECT_EQ (find (face, "mod ayrac 0"), nullptr);
    const auto* separator = find (face, "mod ayrac 2");
    ASSERT_NE (separator, nullptr);
    EXPECT_EQ (separator->x, 90.0f);
    EXPECT_EQ (separator->y, 15.0f);
    EXPECT_EQ (separator->h, 14.0f);

    const auto* label = find (face, "mod HARD");
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->text, "HARD");
    EXPECT_EQ (label->x, 70.0f);
    EXPECT_EQ (label->y, 15.4f);
    EXPECT_EQ (label->size, 9.0f);
    EXPECT_EQ (label->tracking, 12.0f);
    EXPECT_EQ (label->align, 'C');
    EXPECT_EQ (find (face, "mod SOFT")->colour, 0xEDE9E1u);
    EXPECT_EQ (label->colour, 0x6A6965u);
}

// The last argument pairs a mode with the index of the hot cell. Half a hover mixes the box colour
// and the hover colour: 20 and 33 average 26.5, rounded to the even 26, or 0x1A. The selected cell
// and the other label keep their resting look.
TEST (Segmented, OnlyTheHotCellReactsToTheMode)
{
    struct Case
    {
        Mode m;
        std::uint32_t fill, label;
        bool inner;
    };

    for (const auto& c : { Case { { 1, 0 }, 0x212226, 0x8C8A85, false }, Case { { 0, 1 }, 0x1D1E21, 0x8C8A85, true },
                           Case { { 0.5f, 0 }, 0x1A1C1E, 0x7B7A75, false } })
    {
        Face face;
        segmented2 (face, "mod", 10, 10, 120, { "SOFT", "HARD", "AUTO" }, 0, 24, true, { c.m, 1 });

        const auto* cell = find (face, "mod hucre 1");
        ASSERT_NE (cell, nullptr);
        EXPECT_EQ (cell->fill, c.fill);
        EXPECT_EQ (cell->x, 51.0f);
        EXPECT_EQ (cell->innerShadow, c.inner);
        EXPECT_EQ (find (face, "mod HARD")->colour, c.label);
        EXPECT_EQ (find (face, "mod AUTO")->colour, 0x6A6965u);
        EXPECT_EQ (find (face, "mod hucre 2"), nullptr);
        EXPECT_EQ (find (face, "mod secili")->gradTop, 0x303137u);
    }

    // Here the hot cell is also the selected one, and the flag after the height is false. The
    // press still darkens the gradient and adds the inner shadow, while the flag dims the top line
    // and the selected label to 0x8C8A85.
    Face pressedSelected;
    segmented2 (pressedSelected, "mod", 10, 10, 120, { "SOFT", "HARD" }, 0, 24, false, { { 0, 1 }, 0 });
    const auto* cell = find (pressedSelected, "mod secili");
    EXPECT_EQ (cell->gradTop, 0x2A2B30u);
    EXPECT_EQ (cell->gradBottom, 0x25252Au);
    EXPECT_TRUE (cell->innerShadow);
    EXPECT_FLOAT_EQ (cell->innerAlpha, 0.6f);
    EXPECT_EQ (find (pressedSelected, "mod secili ust")->fill, 0x8C8A85u);
    EXPECT_EQ (find (pressedSelected, "mod SOFT")->colour, 0x8C8A85u);
    EXPECT_EQ (find (pressedSelected, "mod HARD")->colour, 0x6A6965u);
}

// Pressed channels are about 0.87 of the resting ones: 237 becomes 206, and 255 becomes 222. The
// row with both amounts at 1 shows the press winning over the hover.
TEST (BigButton, OnBodyDerivesItsHoverAndPressColours)
{
    struct Case
    {
        bool accent;
        Mode m;
        std::uint32_t fill;
    };

    const Case cases[] {
        { false, { 0, 0 }, 0xEDE9E1 }, { false, { 1, 0 }, 0xF5F3EE }, { false, { 0, 1 }, 0xCECBC4 },
        { true, { 0, 0 }, 0xFFBE26 },  { true, { 1, 0 }, 0xFFC233 },  { true, { 1, 1 }, 0xDEA521 },
    };

    for (const auto& c : cases)
    {
        Face face;
        bigButton2 (face, "DELTA", 742, 500, 110, 40, "DELTA", "on", c.accent, c.m);
        ASSERT_EQ (face.items.size(), 3u);

        const auto& body = face.items[0];
        EXPECT_EQ (body.name, "DELTA govde");
        EXPECT_EQ (body.fill, c.fill) << c.accent << " " << c.m.hover << "/" << c.m.press;
        EXPECT_EQ (body.stroke, none);
        EXPECT_TRUE (body.innerShadow);
        EXPECT_EQ (body.innerDy, 2.0f);
        EXPECT_EQ (body.innerRadius, 4.0f);
        EXPECT_EQ (body.innerAlpha, 0.35f);
        EXPECT_FALSE (body.dropShadow);

        const auto& lamp = face.items[1];
        EXPECT_EQ (lamp.name, "DELTA lamba");
        EXPECT_EQ (lamp.x, 754.0f);
        EXPECT_EQ (lamp.y, 516.0f);
        EXPECT_EQ (lamp.w, 8.0f);
        EXPECT_EQ (lamp.fill, 0x16171Au);

        const auto& label = face.items[2];
        EXPECT_EQ (label.name, "DELTA yazi");
        EXPECT_EQ (label.colour, 0x16171Au);
        EXPECT_EQ (label.x, 772.0f);
        EXPECT_EQ (label.y, 512.1f);
        EXPECT_EQ (label.size, 12.0f);
        EXPECT_EQ (label.tracking, 18.0f);
        EXPECT_EQ (label.align, 'L');
    }
}

// The accent flag and the full mode are ignored, and the lamp is reduced to an outline without a
// fill.
TEST (BigButton, DisabledIsFlatWithAnUnlitLamp)
{
    Face face;
    bigButton2 (face, "b", 0, 0, 110, 40, "DELTA", "disabled", true, { 1, 1 });
    ASSERT_EQ (face.items.size(), 3u);
    EXPECT_EQ (face.items[0].fill, 0x1C1D21u);
    EXPECT_EQ (face.items[0].stroke, 0x2E2F35u);
    EXPECT_FALSE (face.items[0].gradient || face.items[0].dropShadow || face.items[0].innerShadow);
    EXPECT_EQ (face.items[1].fill, none);
    EXPECT_EQ (face.items[1].stroke, 0x6A6965u);
    EXPECT_EQ (face.items[2].colour, 0x6A6965u);
}

// The state is matched exactly: ON in capitals is not on and must paint like off, pixel for pixel.
// The raised look then follows press as the small button does, with the drop shadow below half a
// press and the inner shadow above 0.
TEST (BigButton, AnyOtherStateRestsRaised)
{
    const auto look = [] (const std::string& state, Mode m)
    {
        Face face;
        bigButton2 (face, "b", 4, 4, 110, 40, "BYPASS", state, false, m);
        return face;
    };

    for (const Mode m : { Mode { 0, 0 }, Mode { 1, 0.25f }, Mode { 0, 1 } })
    {
        const auto off = look ("off", m);
        EXPECT_EQ (largestDifference (paintInto (off, 120, 52), paintInto (look ("", m), 120, 52)), 0);
        EXPECT_EQ (largestDifference (paintInto (off, 120, 52), paintInto (look ("ON", m), 120, 52)), 0);

        const auto& body = off.items[0];
        EXPECT_TRUE (body.gradient);
        EXPECT_EQ (body.gradTop, st (0x2C2D32, 0x393A41, 0x26272C, m));
        EXPECT_EQ (body.gradBottom, st (0x1F2024, 0x2C2D33, 0x1B1C1F, m));
        EXPECT_EQ (body.stroke, 0x2E2F35u);
        EXPECT_EQ (body.dropShadow, m.press < 0.5f);
        EXPECT_EQ (body.innerShadow, m.press > 0.0f);
        // The lamp's outline brightens by the larger of the two amounts, so hover 1 with press
        // 0.25 already gives the full bright colour.
        EXPECT_EQ (off.items[1].stroke, mix (0x8C8A85, 0xEDE9E1, std::max (m.hover, m.press)));
        EXPECT_EQ (off.items[1].fill, none);
        EXPECT_EQ (off.items[2].colour, 0xEDE9E1u);
    }

    const auto rest = look ("off", {});
    EXPECT_EQ (rest.items[0].dropDy, 2.0f);
    EXPECT_EQ (rest.items[0].dropRadius, 6.0f);
    EXPECT_EQ (rest.items[0].dropAlpha, 0.5f);
    const auto pressed = look ("off", { 0, 1 });
    EXPECT_EQ (pressed.items[0].innerDy, 2.0f);
    EXPECT_EQ (pressed.items[0].innerRadius, 4.0f);
    EXPECT_EQ (pressed.items[0].innerAlpha, 0.5f);
}
} // namespace
} // namespace reso::chrome
