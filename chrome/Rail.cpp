/*
 * Holds both sides of the controls rail: rail appends the drawing to a Face, and the other
 * functions give the pointer areas and slider tracks in the same canvas units. The drawing runs
 * from top to bottom: the depth slider, two wide sliders, a two by two grid of small ones, three
 * selectors and two buttons. Hover and press states come from model.hot, indexed by Ctl. The
 * coordinates are written out separately in the drawing and in the hit functions, so moving a
 * control means changing both.
 */
#include "Rail.h"

#include "CaptionColour.h"
#include "Palette.h"

#include <algorithm>

namespace reso::chrome
{
namespace
{
const Mode& modeOf (const RailModel& model, Ctl control)
{
    // The index is not checked: hot has 24 entries, so the control's value must lie in 0 to 23.
    // The result refers into the model and lives no longer than it.
    return model.hot[static_cast<std::size_t> (control)].mode;
}

void separator (Face& face, const char* name, float y)
{
    face.rect (name, 742, y, 228, 1, palette::hairline, none, 1, 1);
}
} // namespace

void rail (Face& face, const RailModel& model)
{
    face.group = "ray";
    const bool bypass = model.bypass;
    // Bypass dims the readouts and disables the sliders and selectors, while the hover and press
    // modes are still passed on.
    const std::uint32_t readout = bypass ? palette::dim : palette::bright;

    // No flat fill, since the gradient set below paints the body. Its fields are set before the
    // next item is appended, which could move this one.
    auto& body = face.rect ("ray", 724, 48, 264, 500, none, palette::hairline, 1, 1);
    body.gradient = true;
    body.gradTop = 0x222328;
    body.gradBottom = 0x1C1D21;
    face.rect ("ray ust isik", 725, 49, 262, 1, 0xFFFFFF, none, 1, 0.05f);

    const auto& mDepth = modeOf (model, Ctl::depth);
    // Only press tints this caption; hover leaves it unchanged, unlike the mode passed whole to
    // captionColour for the others.
    face.label ("DEPTH etiket", 742, 64, "DEPTH", mix (bypass ? palette::dim : palette::bright, palette::saffron, mDepth.press), 11, 'L');
    face.text ("DEPTH ortalama", 742, 116, "AVG", 13, palette::dim, 14, 'L', 1);
    face.text ("DEPTH deger", 940, 86, model.depthText, 44, readout, 2, 'R', 1);
    face.text ("DEPTH birim", 970, 116, "DB", 13, palette::dim, 14, 'R', 1);
    // A thumb height of 0 lets slider2 choose its primary height of 22. The 21 ticks stand 228 /
    // 20 = 11.4 apart.
    slider2 (face, "DEPTH", 742, 160, 228, model.depth, true, ! bypass, 21, 0, mDepth, palette::saffron);
    separator (face, "ray ayrac 1", 192);

    struct Wide
    {
        Ctl control;
        const char* caption;
        // Refers to the model's string without copying it, so a Wide must not outlive the model.
        const std::string& text;
        double value;
    };
    const Wide wide[] = {
        { Ctl::sharpness, "SHARPNESS", model.sharpnessText, model.sharpness },
        { Ctl::selectivity, "SELECTIVITY", model.selectivityText, model.selectivity },
    };
    for (int i = 0; i < 2; ++i)
    {
        const auto& row = wide[i];
        const auto& m = modeOf (model, row.control);
        const std::string caption = row.caption;
        // The second row lies 50 lower, which puts its track at 286.
        const float step = 50.0f * static_cast<float> (i);
        face.label (caption + " etiket", 742, 206 + step, caption, captionColour (m, palette::saffron), 10, 'L');
        face.text (caption + " deger", 970, 203 + step, row.text, 15, readout, 4, 'R', 1);
        slider2 (face, caption, 742, 236 + step, 228, row.value, false, ! bypass, 0, 16, m, palette::saffron);
    }
    separator (face, "ray ayrac 2", 304);

    const Wide small[] = {
        { Ctl::attack, "ATTACK", model.attackText, model.attack },
        { Ctl::release, "RELEASE", model.releaseText, model.release },
        { Ctl::mix, "MIX", model.mixText, model.mix },
        { Ctl::trim, "TRIM", model.trimText, model.trim },
    };
    for (int j = 0; j < 4; ++j)
    {
        const auto& cell = small[j];
        const auto& m = modeOf (model, cell.control);
        // Depends on the table order: MIX and TRIM must stay last to get the model's own colour.
        const bool mixOrTrim = j >= 2;
        const std::uint32_t accent = mixOrTrim ? model.mixTrimColour : palette::saffron;
        const std::string caption = cell.caption;
        const float x0 = j % 2 == 0 ? 742.0f : 864.0f;
        // The integer division gives the grid row. TRIM, with j = 3, lands at x 864 and y 356, and
        // its track at 378.
        const float y0 = 316.0f + 40.0f * static_cast<float> (j / 2);
        face.text (caption + " etiket", x0, y0, caption, 9, captionColour (m, accent), 14, 'L', 1);
        face.text (caption + " deger", x0 + 106, y0, cell.text, 9,
                   bypass ? palette::dim : (mixOrTrim ? model.mixTrimColour : palette::bright), 4, 'R', 1);
        slider2 (face, caption, x0, y0 + 22, 106, cell.value, false, ! bypass, 0, 12, m, accent);
    }
    separator (face, "ray ayrac 3", 396);

    struct Selector
    {
        Ctl control;
        const char* caption;
        std::vector<std::string> labels;
        int selected;
    };
    // The selected values count cells, not parameter choices. For stereo the two differ:
    // kStereoParamOfCell maps cell 0, LINK, to choice 1.
    const Selector selectors[] = {
        { Ctl::mode, "MODE", { "SOFT", "HARD" }, model.modeCell },
        { Ctl::stereo, "STEREO", { "LINK", "L/R", "M/S" }, model.stereoCell },
        { Ctl::quality, "QUALITY", { "LOW LAT", "NORMAL", "HIGH" }, model.qualityCell },
    };
    for (int k = 0; k < 3; ++k)
    {
        const auto& row = selectors[k];
        const std::string caption = row.caption;
        const float y = 408.0f + 30.0f * static_cast<float> (k);
        face.text (caption + " etiket", 742, y + 7, caption, 8, palette::dim, 14, 'L', 1);
        // Takes the whole Hot rather than just its mode, because the index in it tells which cell
        // is lit.
        segmented2 (face, caption, 806, y, 164, row.labels, row.selected, 22, ! bypass,
                    model.hot[static_cast<std::size_t> (row.control)]);
    }

    // Bypass outranks delta: the button shows as disabled even while model.delta is set.
    bigButton2 (face, "DELTA", 742, 500, 110, 40, "DELTA", bypass ? "disabled" : (model.delta ? "on" : "off"), true,
                modeOf (model, Ctl::delta));
    bigButton2 (face, "BYPASS", 860, 500, 110, 40, "BYPASS", bypass ? "on" : "off", false, modeOf (model, Ctl::bypass));
}

// Slider areas reach 6 units past both ends of the track: depth is drawn from 742 to 970 and
// answers from 736 to 976. sliderTrack takes its y from the centre of these rectangles, so
// changing one here also moves the track. A control not listed gets an empty rectangle.
juce::Rectangle<float> railHit (Ctl control)
{
    switch (control)
    {
        case Ctl::depth: return { 736, 144, 240, 34 };
        case Ctl::sharpness: return { 736, 224, 240, 26 };
        case Ctl::selectivity: return { 736, 274, 240, 26 };
        case Ctl::attack: return { 736, 328, 118, 22 };
        case Ctl::release: return { 858, 328, 118, 22 };
        case Ctl::mix: return { 736, 368, 118, 22 };
        case Ctl::trim: return { 858, 368, 118, 22 };
        case Ctl::mode: return { 806, 408, 164, 22 };
        case Ctl::stereo: return { 806, 438, 164, 22 };
        case Ctl::quality: return { 806, 468, 164, 22 };
        case Ctl::delta: return { 742, 500, 110, 40 };
        case Ctl::bypass: return { 860, 500, 110, 40 };
        default: return {};
    }
}

// Covers a slider's caption, readout and track together. Selectors and buttons have no such area
// and return an empty rectangle.
juce::Rectangle<float> railEntryHit (Ctl control)
{
    switch (control)
    {
        case Ctl::depth: return { 736, 58, 240, 128 };
        case Ctl::sharpness: return { 736, 198, 240, 48 };
        case Ctl::selectivity: return { 736, 248, 240, 48 };
        case Ctl::attack: return { 736, 310, 118, 38 };
        case Ctl::release: return { 858, 310, 118, 38 };
        case Ctl::mix: return { 736, 350, 118, 38 };
        case Ctl::trim: return { 858, 350, 118, 38 };
        default: return {};
    }
}

// Each box ends at the x where rail right-aligns the readout, such as 848 = 742 + 106 for attack,
// so the two must move together.
juce::Rectangle<float> railValueBox (Ctl control)
{
    switch (control)
    {
        case Ctl::depth: return { 812, 82, 128, 52 };
        case Ctl::sharpness: return { 878, 200, 92, 24 };
        case Ctl::selectivity: return { 878, 250, 92, 24 };
        case Ctl::attack: return { 776, 311, 72, 20 };
        case Ctl::release: return { 898, 311, 72, 20 };
        case Ctl::mix: return { 776, 351, 72, 20 };
        case Ctl::trim: return { 898, 351, 72, 20 };
        default: return {};
    }
}

Track sliderTrack (Ctl control)
{
    const auto index = static_cast<int> (control);
    // An index outside the enum's range up to bypass gets a fixed track whose width is not zero.
    if (index < 0 || index > static_cast<int> (Ctl::bypass))
        return { 864, 0, 106 };
    const bool left = control == Ctl::depth || control == Ctl::sharpness || control == Ctl::selectivity ||
                      control == Ctl::attack || control == Ctl::mix;
    // Relies on Ctl placing the wide sliders at or before selectivity and the small ones after it.
    const bool wide = index <= static_cast<int> (Ctl::selectivity);
    // For trim this gives x 864, y 368 + 11 = 379 and width 106, one unit below the drawn track.
    return { left ? 742.0f : 864.0f, railHit (control).getCentreY(), wide ? 228.0f : 106.0f };
}
} // namespace reso::chrome
