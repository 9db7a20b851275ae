/*
 * Checks the top strip mostly through the items its painter emits, looked up by name, for button
 * states, preset text, caret and the two slots. One test also renders the product word by itself
 * to see that its colour run reaches the pixels. Tests change a StripModel, directly or through
 * modeOf, and then build a new Face with strip, because a face is a snapshot of the model it was
 * made from.
 */
#include "FaceLookup.h"
#include "Paint.h"
#include "Text.h"
#include "TopStrip.h"

#include <gtest/gtest.h>

using namespace reso::chrome;

namespace
{
Face strip (const StripModel& model)
{
    Face face;
    topStrip (face, model);
    return face;
}

// Gives write access to a control's mode. Where a test assigns a pair, hover comes first and press
// second.
Mode& modeOf (StripModel& model, Ctl control)
{
    return model.hot[static_cast<std::size_t> (control)].mode;
}
} // namespace

TEST (TopStrip, GroupAndOrder)
{
    const auto face = strip ({});
    ASSERT_FALSE (face.items.empty());
    EXPECT_EQ (face.group, "ust_serit");
    // Item order is paint order: the strip's background comes first, beneath everything else.
    EXPECT_EQ (face.items.front().name, "ust serit");
    EXPECT_EQ (face.items.front().group, "ust_serit");
    EXPECT_EQ (face.items.back().name, "menu ikon");
    EXPECT_EQ (face.items.back().icon, "bars");
}

TEST (TopStrip, ProductWordIsBoldWithTheNameInSaffron)
{
    const auto face = strip ({});
    const auto& word = itemNamed (face, "kelime");
    EXPECT_TRUE (word.bold);
    EXPECT_EQ (word.text, "DRAVIK KIRNE");
    ASSERT_EQ (word.runs.size(), 1u);
    // The word has twelve characters with the space at index 6, so the half-open run from 7 to 12
    // covers the whole second part.
    EXPECT_EQ (word.runs[0].start, 7);
    EXPECT_EQ (word.runs[0].end, 12);
    EXPECT_EQ (word.runs[0].colour, 0xFFBE26u);

    // Paint the word alone at scale 4 and look at the inked pixels of each glyph box.
    Face only;
    only.items.push_back (word);
    const float scale = 4.0f;
    juce::Image image (juce::Image::ARGB, 800, 160, true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintFace (g, only, 0, 1);
    }
    // Dividing by twelve gives one glyph's advance because the face is monospaced and the tracking
    // passed is 0.
    const float advance = figmaTextWidth ("DRAVIK KIRNE", word.size, 0) / 12.0f;
    int saffron = 0, bright = 0, wrong = 0;
    for (int glyph = 0; glyph < 12; ++glyph)
    {
        // The space has no ink to judge.
        if (glyph == 6)
            continue;
        const bool product = glyph >= 7;
        // Trims 0.3 units, or 1.2 pixels, off both sides of the glyph box so that ink from a
        // neighbour is not counted.
        const int left = juce::roundToInt ((word.x + advance * static_cast<float> (glyph) + 0.3f) * scale);
        const int right = juce::roundToInt ((word.x + advance * static_cast<float> (glyph + 1) - 0.3f) * scale);
        for (int px = left; px < right; ++px)
            for (int py = 0; py < image.getHeight(); ++py)
            {
                const auto c = image.getPixelAt (px, py);
                // Only nearly solid pixels are judged; blended edges would match neither colour.
                if (c.getAlpha() < 250)
                    continue;
                const bool isSaffron = c.getRed() > 240 && c.getGreen() > 170 && c.getGreen() < 205 && c.getBlue() < 60;
                const bool isBright = c.getRed() > 220 && c.getGreen() > 220 && c.getBlue() > 210;
                // A solid pixel must match the colour of its own half, so saffron ink in the first
                // part counts as wrong.
                if (product ? isSaffron : isBright)
                    ++(product ? saffron : bright);
                else
                    ++wrong;
            }
    }
    EXPECT_GT (saffron, 100);
    EXPECT_GT (bright, 100);
    EXPECT_EQ (wrong, 0);
}

TEST (TopStrip, UndoAndRedoLookFlatWhileUnavailableWhateverTheHover)
{
    StripModel model;
    modeOf (model, Ctl::undo) = { 1, 0 };
    // REDO is pressed as well as hovered, and must still look the same as UNDO.
    modeOf (model, Ctl::redo) = { 1, 1 };
    const auto face = strip (model);
    for (const char* name : { "UNDO", "REDO" })
    {
        const auto& body = itemNamed (face, std::string (name) + " dugme");
        EXPECT_FALSE (body.gradient) << name;
        EXPECT_EQ (body.fill, 0x1C1D21u) << name;
        EXPECT_EQ (body.stroke, 0x2E2F35u) << name;
        EXPECT_EQ (itemNamed (face, std::string (name) + " yazi").colour, 0x6A6965u) << name;
    }

    // UNDO's hover is still 1 here, so these gradient colours belong to its hovered look.
    model.canUndo = true;
    const auto enabled = strip (model);
    const auto& body = itemNamed (enabled, "UNDO dugme");
    EXPECT_TRUE (body.gradient);
    EXPECT_EQ (body.fill, none);
    EXPECT_EQ (body.gradTop, 0x393A41u);
    EXPECT_EQ (body.gradBottom, 0x303137u);
    EXPECT_EQ (itemNamed (enabled, "UNDO yazi").colour, 0xEDE9E1u);
    EXPECT_EQ (itemNamed (enabled, "UNDO yazi").x, 202.0f);
}

// The name starts at 376 + 9.4 plus 7.4 per byte of the folder text including " /". "FACTORY /"
// has nine bytes, which gives 385.4 + 66.6 = 452. The third case has four characters but five
// bytes and gives 422.4, where counting characters would give 415.
TEST (TopStrip, PresetNameFollowsTheFolderBytes)
{
    struct Case
    {
        std::string folder;
        float nameX;
    };
    const Case cases[] = {
        { "FACTORY", 452.0f },
        { "MY PRESETS", 474.2f },
        { "\xC3\x96Z", 376.0f + 9.4f + 7.4f * 5.0f }, // "ÖZ": two bytes for Ö, then "Z /"
    };
    for (const auto& c : cases)
    {
        StripModel model;
        model.folder = c.folder;
        model.presetName = "WARM VOX";
        const auto face = strip (model);
        EXPECT_EQ (itemNamed (face, "preset klasor").text, c.folder + " /");
        EXPECT_FLOAT_EQ (itemNamed (face, "preset adi").x, c.nameX) << c.folder;
        EXPECT_EQ (itemNamed (face, "preset adi").text, "WARM VOX");
    }
}

TEST (TopStrip, CaretPointsUpWhenTheBrowserOpensOrTheFieldIsHalfPressed)
{
    struct Case
    {
        bool browserOpen;
        float press;
        bool up;
    };
    // The press value must exceed one half: 0.6 turns the caret, exactly 0.5 does not.
    const Case cases[] = { { true, 0.0f, true }, { false, 0.6f, true }, { false, 0.5f, false }, { false, 0.0f, false } };
    for (const auto& c : cases)
    {
        StripModel model;
        model.browserOpen = c.browserOpen;
        modeOf (model, Ctl::presetName).press = c.press;
        const auto face = strip (model);
        const auto& caret = itemNamed (face, "preset caret");
        ASSERT_EQ (caret.points.size(), 3u);
        EXPECT_TRUE (caret.closed);
        EXPECT_EQ (caret.strokeWidth, 0.0f);
        EXPECT_EQ (caret.fill, caret.colour);
        // Point 2 is the tip and point 0 lies on the base. Y grows downwards, so a smaller y means
        // the tip is higher.
        const bool tipUp = caret.points[2].y < caret.points[0].y;
        EXPECT_EQ (tipUp, c.up) << "open " << c.browserOpen << " press " << c.press;
    }
}

TEST (TopStrip, ExactlyOneSlotIsActive)
{
    for (const bool slotB : { false, true })
    {
        StripModel model;
        model.slotB = slotB;
        const auto face = strip (model);
        const auto& a = itemNamed (face, "A yuvasi");
        const auto& b = itemNamed (face, "B yuvasi");
        // Comparing two booleans checks both directions: the active slot has the saffron outline
        // and the other does not.
        EXPECT_EQ (a.stroke == 0xFFBE26u, ! slotB);
        EXPECT_EQ (b.stroke == 0xFFBE26u, slotB);
        const auto& idle = slotB ? a : b;
        EXPECT_EQ (idle.fill, none); // at rest an inactive slot has no body
        EXPECT_EQ (itemNamed (face, slotB ? "B harf" : "A harf").colour, 0xFFBE26u);
    }
}

TEST (TopStrip, PressedInactiveSlotSinksIn)
{
    StripModel model;
    // Slot A is active by default, so pressing B shows the pressed look of an inactive slot.
    modeOf (model, Ctl::slotB) = { 0.0f, 1.0f };
    const auto face = strip (model);
    const auto& b = itemNamed (face, "B yuvasi");
    EXPECT_EQ (b.fill, 0x1B1C1Fu);
    EXPECT_EQ (b.stroke, 0x8C8A85u);
    EXPECT_TRUE (b.innerShadow);
    EXPECT_FLOAT_EQ (b.innerAlpha, 0.6f);
}
