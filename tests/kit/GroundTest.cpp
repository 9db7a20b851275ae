/*
 * Checks the kit's colours, from the fixed palette to the look and feel built on it. The hover
 * shift and the choice of ink are worked out from a ground, so the tests call them with the
 * standard one or a changed copy. The look and feel spreads an accent over many component colours,
 * and kitLook() hands the accent and ground of a component's look to whoever paints it.
 */
#include "DravikLookAndFeel.h"
#include "Ground.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
namespace
{
// The hover and look and feel tests below expect numbers that follow from these colours, so a
// change here alters those as well.
TEST (Ground, SpecV1HoldsTheKitPalette)
{
    const auto& g = ground::specV1;
    const std::pair<juce::Colour, juce::uint32> cases[] {
        { g.base, 0xFF17181B }, { g.panel, 0xFF1E2024 }, { g.sunk, 0xFF131417 },
        { g.raised, 0xFF26282E }, { g.panelHigh, 0xFF202228 }, { g.line, 0xFF2E3138 },
        { g.deep, 0xFF0D0E10 }, { g.textMid, 0xFF9DA1A9 }, { g.textLow, 0xFF6E737C },
        { g.ink, 0xFFE8E9EC },
    };

    for (const auto& [colour, argb] : cases)
        EXPECT_EQ (colour.getARGB(), argb);

    EXPECT_EQ (g.radiusSmall, 4);
    EXPECT_EQ (g.radiusLarge, 8);
}

TEST (HoverTone, ShiftsByTheGroundsToneStep)
{
    struct Case
    {
        juce::uint32 in;
        float amount;
        juce::uint32 out;
    };

    // A full step adds 12, 13 and 15 to red, green and blue, in line with raised lying 19, 20 and
    // 23 above sunk. So 0x26282E becomes 0x32353D. Amounts above 1 count as 1, while zero,
    // negative and not-a-number amounts leave the colour as it is.
    const Case cases[] {
        { 0xFFFFBE26, 1.0f, 0xFFFFCB35 }, // red clamps at 255
        { 0xFFFFBE26, 0.5f, 0xFFFFC42D },
        { 0xFF26282E, 1.0f, 0xFF32353D },
        { 0x80FFBE26, 1.0f, 0x80FFCB35 }, // alpha kept
        { 0xFFFFBE26, 2.0f, 0xFFFFCB35 }, // amount capped at 1
        { 0xFFFFBE26, 0.0f, 0xFFFFBE26 },
        { 0xFFFFBE26, -1.0f, 0xFFFFBE26 },
        { 0xFFFFBE26, std::numeric_limits<float>::quiet_NaN(), 0xFFFFBE26 },
        { 0xFFFFFFFF, 1.0f, 0xFFFFFFFF },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hoverTone (ground::specV1, juce::Colour (c.in), c.amount).getARGB(), c.out)
            << std::hex << c.in << " amount " << c.amount;
}

TEST (HoverTone, FlatGroundLeavesColoursAlone)
{
    auto flat = ground::specV1;
    // Only blue differs from sunk, by one. So small a difference gives no usable step, and the
    // colour stays the same even for an amount of 3.
    flat.raised = juce::Colour (0xFF131418); // luma 0.07 above sunk

    for (auto amount : { 0.25f, 1.0f, 3.0f })
        EXPECT_EQ (hoverTone (flat, juce::Colour (0xFF808080), amount).getARGB(), 0xFF808080u);
}

TEST (InkLadder, PicksTheBetterContrastingInk)
{
    // True means that the ground's light inks read better, as on dark backgrounds. One grey level,
    // from 0x73 to 0x74, flips the answer, so a small change to the contrast sums shows up here.
    const std::pair<juce::uint32, bool> cases[] {
        { 0xFF26282E, true }, { 0xFF17181B, true },
        { 0xFFFFBE26, false }, { 0xFFFF6A1F, false },
        { 0xFF737373, true }, { 0xFF747474, false }, // the grey boundary
        { 0x00737373, true }, // alpha is ignored
        { 0xFF000000, true }, { 0xFFFFFFFF, false },
    };

    for (const auto& [background, reads] : cases)
        EXPECT_EQ (ground::specV1.inkLadderReadsOn (juce::Colour (background)), reads) << std::hex << background;
}

TEST (DravikLookAndFeel, SchemeFollowsTheAccent)
{
    using namespace juce;
    DravikLookAndFeel look;
    const int accentIds[] { ComboBox::focusedOutlineColourId, TextEditor::focusedOutlineColourId,
                            CaretComponent::caretColourId, PopupMenu::highlightedBackgroundColourId,
                            TextButton::buttonOnColourId, ToggleButton::tickColourId,
                            Slider::rotarySliderFillColourId, Slider::trackColourId };

    // Before any accent is set, all of these ids hold the default one.
    for (auto id : accentIds)
        EXPECT_EQ (look.findColour (id).getARGB(), 0xFFFF6A1Fu) << std::hex << id;

    EXPECT_EQ (look.findColour (PopupMenu::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ (look.findColour (ResizableWindow::backgroundColourId).getARGB(), 0xFF17181Bu);
    EXPECT_EQ (look.findColour (TooltipWindow::backgroundColourId).getARGB(), 0xFF131417u);
    EXPECT_EQ (look.findColour (Slider::textBoxOutlineColourId).getARGB(), 0u);

    // Colours already stored in the look must be replaced, as the loop after this reads the same
    // ids again.
    look.setAccent (Colour (0xFFFFBE26));

    for (auto id : accentIds)
        EXPECT_EQ (look.findColour (id).getARGB(), 0xFFFFBE26u) << std::hex << id;

    // The text selection takes the accent at 30 percent opacity, while the selected text keeps the
    // ground's ink.
    EXPECT_EQ (look.findColour (TextEditor::highlightColourId), Colour (0xFFFFBE26).withAlpha (0.3f));
    EXPECT_EQ (look.findColour (TextEditor::highlightedTextColourId).getARGB(), 0xFFE8E9ECu);
}

TEST (KitLook, ComesFromTheKitLookAndFeelOrTheDefaults)
{
    juce::Component plain, kit;
    DravikLookAndFeel look;
    look.setAccent (juce::Colour (0xFFFFBE26));
    look.ground.textMid = juce::Colour (0xFF010203);
    kit.setLookAndFeel (&look);

    // The first component has no look of its own, so it gets the default accent and palette. The
    // second gets the changed values from its look.
    EXPECT_EQ (kitLook (plain).accent.getARGB(), 0xFFFF6A1Fu);
    EXPECT_EQ (kitLook (plain).ground.textMid.getARGB(), 0xFF9DA1A9u);
    EXPECT_EQ (kitLook (kit).accent.getARGB(), 0xFFFFBE26u);
    EXPECT_EQ (kitLook (kit).ground.textMid.getARGB(), 0xFF010203u);

    // The look is declared after the components and so is destroyed before them. Without this line
    // the component would still point to it at that moment.
    kit.setLookAndFeel (nullptr);
}
} // namespace
} // namespace dravik::ui
