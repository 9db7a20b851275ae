/*
 * Appends the top strip's rectangles, texts and icons to a Face at fixed coordinates, and reports
 * the area that belongs to each control. topStrip looks up hover and press for each control
 * through modeOf and turns them into colours with st, mix and lit, partly inside the button
 * helpers. Nothing is kept between calls, so the look depends only on the StripModel passed in.
 * The numbers in topStrip and stripHit are separate copies, so moving a control means editing
 * both.
 */
#include "TopStrip.h"

#include "IconItem.h"
#include "Palette.h"

#include <algorithm>
#include <cstdint>

namespace reso::chrome
{
namespace
{
// The enum value is the array index and is not checked, so a Ctl passed here must stay below the
// 24 entries of hot.
const Mode& modeOf (const StripModel& model, Ctl control)
{
    return model.hot[static_cast<std::size_t> (control)].mode;
}

// One highlight amount for labels, icons and outlines. Taking the stronger of the two keeps them
// from adding up: hover 0.4 with press 0.7 gives 0.7.
float lit (const Mode& m)
{
    return std::clamp (std::max (m.hover, m.press), 0.0f, 1.0f);
}

// The colours handed to st are rest, hover and press, so at full press both ends of the gradient
// take the third one. The same item comes back, already changed in place.
Item& withButtonGradient (Item& item, const Mode& m)
{
    item.gradient = true;
    item.gradTop = st (0x2C2D32, 0x393A41, 0x26272C, m);
    item.gradBottom = st (0x232428, 0x303137, 0x1E1F23, m);
    return item;
}

void textButton (Face& face, const std::string& label, float x, bool enabled, const Mode& m)
{
    // A disabled button ignores the mode, so hovering over it changes nothing.
    if (! enabled)
    {
        face.rect (label + " dugme", x, 8, 52, 24, 0x1C1D21, palette::hairline, 1, 1);
        face.text (label + " yazi", x + 26, 15, label, 9, palette::faint, 14, 'C', 1);
        return;
    }
    withButtonGradient (face.rect (label + " dugme", x, 8, 52, 24, none, palette::hairline, 1, 1), m);
    face.text (label + " yazi", x + 26, 15, label, 9, mix (palette::dim, palette::bright, lit (m)), 14, 'C', 1);
}

void slotButton (Face& face, const std::string& label, float x, bool active, const Mode& m)
{
    // The selected slot has one fixed look and does not react to hover or press.
    if (active)
    {
        face.rect (label + " yuvasi", x, 8, 26, 24, 0x2A2A24, palette::saffron, 1, 1);
        face.text (label + " harf", x + 13, 15, label, 10, palette::saffron, 0, 'C', 1);
        return;
    }
    const float t = lit (m);
    // Exactly zero on purpose: a slot at rest has no fill, and the slightest hover or press brings
    // in a body colour that starts from 0x121315.
    const bool resting = m.hover == 0.0f && m.press == 0.0f;
    auto& body = face.rect (label + " yuvasi", x, 8, 26, 24, resting ? none : st (0x121315, 0x1F2024, 0x1B1C1F, m),
                            mix (palette::hairline, palette::dim, t), 1, 1);
    // The inner shadow deepens with the press: half a press gives an alpha of 0.3, a full one 0.6.
    if (m.press > 0.0f)
    {
        body.innerShadow = true;
        body.innerDx = 0;
        body.innerDy = 1;
        body.innerRadius = 4;
        body.innerAlpha = 0.6f * m.press;
    }
    face.text (label + " harf", x + 13, 15, label, 10, mix (palette::faint, palette::dim, t), 0, 'C', 1);
}
} // namespace

void topStrip (Face& face, const StripModel& model)
{
    face.group = "ust_serit";

    auto& band = face.rect ("ust serit", 0, 0, 1000, 40, none, none, 1, 1);
    band.gradient = true;
    band.gradTop = 0x1F2024;
    band.gradBottom = 0x191A1D;
    face.rect ("ust serit alt kenar", 0, 39, 1000, 1, 0x0B0C0E, none, 1, 1);
    iconItem (face, "isaret", "mark", 14, 8, 22, 22, palette::bright);

    auto& word = face.text ("kelime", 44, 9, "DRAVIK KIRNE", 16.67f, palette::bright, 0, 'L', 1);
    word.bold = true;
    // The run is half-open and counts the space as a glyph, so 7 to 11 are the five letters of the
    // second word. A different title needs different indices.
    word.runs = { Seg{ 7, 12, palette::saffron } };

    textButton (face, "UNDO", 176, model.canUndo, modeOf (model, Ctl::undo));
    textButton (face, "REDO", 234, model.canRedo, modeOf (model, Ctl::redo));

    const auto& mPrev = modeOf (model, Ctl::previousPreset);
    withButtonGradient (face.rect ("preset onceki", 334, 7, 26, 26, none, palette::hairline, 1, 1), mPrev);
    // The 14-unit icon sits in the middle of its 26-unit button: 340 + 7 and 334 + 13 both give
    // 347.
    iconItem (face, "preset onceki ok", "chevL", 340, 13, 14, 14, mix (palette::dim, palette::bright, lit (mPrev)));

    const auto& mField = modeOf (model, Ctl::presetName);
    const float tField = lit (mField);
    // An open browser holds the outline at dim, the colour that full hover or press would also
    // reach.
    face.rect ("preset alani", 364, 7, 272, 26, 0x121315, model.browserOpen ? palette::dim : mix (palette::hairline, palette::dim, tField), 1,
               1);
    // The separator is part of the folder text and counts in the offset of the name: "FACTORY /"
    // has 9 bytes, which puts the name at 376 + 9.4 + 66.6 = 452.
    const std::string folderText = model.folder + " /";
    face.text ("preset klasor", 376, 14, folderText, 10, mix (palette::faint, palette::dim, tField), 14, 'L', 1);
    // The name follows the folder at the mono advance per byte of the folder text.
    const float nameX = 376.0f + 9.4f + 7.4f * static_cast<float> (folderText.size());
    face.text ("preset adi", nameX, 14, model.presetName, 10, palette::bright, 14, 'L', 1);
    const auto caretColour = mix (palette::dim, palette::bright, tField);
    // A press past half already flips the caret, without waiting for browserOpen to change in the
    // model.
    const bool caretUp = model.browserOpen || mField.press > 0.5f;
    // Width 0 with a fill gives a solid triangle without a stroke. y grows downwards, so an apex
    // at 18 points up and one at 23 points down.
    face.line ("preset caret",
               caretUp ? std::vector<P2>{ { 612, 23 }, { 620, 23 }, { 616, 18 } }
                       : std::vector<P2>{ { 612, 18 }, { 620, 18 }, { 616, 23 } },
               caretColour, 0, 1, true, caretColour);

    const auto& mNext = modeOf (model, Ctl::nextPreset);
    withButtonGradient (face.rect ("preset sonraki", 640, 7, 26, 26, none, palette::hairline, 1, 1), mNext);
    iconItem (face, "preset sonraki ok", "chevR", 646, 13, 14, 14, mix (palette::dim, palette::bright, lit (mNext)));

    // slotB alone decides both buttons, so exactly one of them is drawn as active.
    slotButton (face, "A", 818, ! model.slotB, modeOf (model, Ctl::slotA));
    slotButton (face, "B", 848, model.slotB, modeOf (model, Ctl::slotB));

    const auto& mCopy = modeOf (model, Ctl::copy);
    const auto copyColour = mix (palette::dim, palette::bright, lit (mCopy));
    withButtonGradient (face.rect ("A>B dugme", 878, 8, 54, 24, none, palette::hairline, 1, 1), mCopy);
    // The letters stand 13 units to either side of the button's centre at 905, with the arrow
    // between them from 899.5 to 910.5.
    face.text ("A>B yazi", 892, 15, "A", 10, copyColour, 6, 'C', 1);
    iconItem (face, "A>B ok", "arrowR", 899.5f, 14.5f, 11, 11, copyColour);
    face.text ("A>B yazi B", 918, 15, "B", 10, copyColour, 6, 'C', 1);

    const auto& mMenu = modeOf (model, Ctl::settings);
    withButtonGradient (face.rect ("menu dugme", 674, 8, 40, 24, none, palette::hairline, 1, 1), mMenu);
    iconItem (face, "menu ikon", "bars", 686, 12, 16, 16, mix (palette::dim, palette::bright, lit (mMenu)));
}

// The model plays no part here, so a disabled UNDO or REDO still reports its area.
juce::Rectangle<float> stripHit (Ctl control)
{
    switch (control)
    {
        case Ctl::undo: return { 176, 8, 52, 24 };
        case Ctl::redo: return { 234, 8, 52, 24 };
        case Ctl::previousPreset: return { 334, 7, 26, 26 };
        case Ctl::nextPreset: return { 640, 7, 26, 26 };
        case Ctl::presetName: return { 364, 7, 272, 26 };
        case Ctl::slotA: return { 818, 8, 26, 24 };
        case Ctl::slotB: return { 848, 8, 26, 24 };
        case Ctl::copy: return { 878, 8, 54, 24 };
        case Ctl::settings: return { 674, 8, 40, 24 };
        default: return {};
    }
}
} // namespace reso::chrome
