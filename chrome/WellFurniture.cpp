/*
 * Appends the captions and live readouts of the spectrum well to a Face. wellFurniture derives the
 * bypass amount b and the colour z from the model and hands them to focusEdge and reduction, so
 * the edges and readouts grey out together. Frequencies become x positions through ufuk::xOfF,
 * while fmtHz, bandLine and small local buffers turn numbers into text. No state survives a call.
 */
#include "WellFurniture.h"

#include "UfukGeometry.h"

#include <algorithm>
#include <cstdio>

namespace reso::chrome
{
namespace
{
constexpr std::uint32_t ink = 0xEDE9E1;
constexpr std::uint32_t grey = 0x8C8A85;
constexpr std::uint32_t dim = 0x6A6965;
constexpr std::uint32_t amber = 0xFFBE26;
constexpr std::uint32_t dark = 0x16171A;

struct Mark
{
    double hz;
    const char* label;
};

// Each label also ends the names of its tick and text items, so the labels have to differ from one
// another for those names to stay distinct.
constexpr Mark scale[] = { { 63, "63" },     { 125, "125" }, { 250, "250" }, { 500, "500" },  { 1000, "1K" },
                           { 2000, "2K" },   { 4000, "4K" }, { 8000, "8K" }, { 16000, "16K" } };

// UTF-8 continuation bytes have the form 10xxxxxx, so counting all other bytes counts characters:
// a middle dot takes two bytes but counts once.
int codePoints (const std::string& s)
{
    return (int) std::count_if (s.begin(), s.end(), [] (char c) { return (static_cast<unsigned char> (c) & 0xC0) != 0x80; });
}

// The model's default values give "BAND 4 · BELL · 4.00 KHZ · +3.0 DB · Q 1.40".
std::string bandLine (const WellModel& m)
{
    char freq[32];
    if (m.freqHz >= 1000.0)
        std::snprintf (freq, sizeof freq, "%.2f KHZ", m.freqHz / 1000.0);
    else
        std::snprintf (freq, sizeof freq, "%.0f HZ", m.freqHz);

    char line[96];
    // snprintf stops at the buffer size, so a very long type label costs the end of the line and
    // does not overrun the array.
    std::snprintf (line, sizeof line, "BAND %d · %s · %s · %+.1f DB · Q %.2f", m.bandNo, m.typeLabel.c_str(), freq,
                   m.gainDb, m.q);
    return line;
}

// Draws one boundary of the focus range as a line, a triangular handle and a frequency. direction
// points into the range, so handle and label lie to the right of the low edge and to the left of
// the high one.
void focusEdge (Face& face, const WellModel& m, int edge, float x, std::uint32_t z)
{
    const bool low = edge == 0;
    const std::string part = low ? "alt" : "ust";
    const float direction = low ? 1.0f : -1.0f;
    // Only the edge named by m.edge reacts to the mode; the other is drawn at rest.
    const float p = m.edge == edge ? m.edgeMode.press : 0.0f;
    const float h = m.edge == edge ? m.edgeMode.hover : 0.0f;
    const auto s = mix (z, amber, p);

    // The opacity is 0.22 at rest, 0.45 at full hover and 0.60 at full press, with 1 - p fading
    // the hover share out as the press takes over. The line turns amber at once past half a press,
    // whereas handle and label blend.
    face.rect ("focus " + part + " sinir", x - 0.5f, 74.0f, 1.0f, 474.0f, p > 0.5f ? amber : ink, none, 1.0f,
               0.38f * p + 0.23f * h * (1.0f - p) + 0.22f);
    // Width 0: the painter strokes a polyline of any width above 0, even in the colour none.
    face.line ("focus " + part + " tutamak", { { x, 480.0f }, { x + 5.0f * direction, 486.0f }, { x, 492.0f } }, none,
               0.0f, 1.0f, true, s);
    face.text ("focus " + part + " deger", x + 9.0f * direction, 481.0f, fmtHz (low ? m.focusLowHz : m.focusHighHz),
               9.0f, s, 12.0f, low ? 'L' : 'R');
}

void reduction (Face& face, const WellModel& m, float b)
{
    char value[32];
    // The bypass flag switches the text to 0.0 at once, while the colour follows b. The cut is a
    // positive number and gets its minus sign here.
    if (m.deepestCutDb > 0.0 && ! m.bypass)
        std::snprintf (value, sizeof value, "-%.1f", m.deepestCutDb);
    else
        std::snprintf (value, sizeof value, "0.0");

    // The mono face at size 24 with tracking 4: 14.4 per glyph and 0.96 between glyphs.
    const int n = codePoints (value);
    const double width = n > 0 ? 14.4 * n + 0.96 * (n - 1) : 0.0;
    // The value may not start left of 606, because the PEAK caption ends at 600. If it is too wide
    // it first moves right, to 678.6 at most, and shrinks only if that is not enough. "-3.2" is
    // 60.48 wide and stays at 674; "-12.3" is 75.84 wide, so it moves to 678.6 and shrinks to
    // about size 22.97.
    double right = 674.0;
    double size = 24.0;
    if (674.0 - width < 606.0)
    {
        right = std::min (606.0 + width, 678.6);
        if (right - width < 606.0)
            size = (right - 606.0) * 24.0 / width;
    }
    // The top moves down by 1.02 for each unit of size lost, so smaller digits do not ride up.
    face.text ("toplam deger", (float) right, (float) (496.0 + 1.02 * (24.0 - size)), value, (float) size,
               mix (ink, dim, b), 4.0f, 'R');
}

void badge (Face& face, const char* name, std::uint32_t fill, const char* text)
{
    face.rect (name, 26.0f, 496.0f, 200.0f, 20.0f, fill);
    face.text (std::string (name) + " yazi", 126.0f, 500.5f, text, 9.0f, dark, 14.0f, 'C');
}
} // namespace

std::string fmtHz (double hz)
{
    char text[32];
    if (hz < 1000.0)
        std::snprintf (text, sizeof text, "%.0f HZ", hz);
    else
        std::snprintf (text, sizeof text, "%.1f KHZ", hz / 1000.0);
    return text;
}

void wellFurniture (Face& face, const WellModel& m)
{
    const float b = (float) std::clamp (m.bypassLook, 0.0, 1.0);
    const auto z = mix (ink, grey, b);

    face.group = "ekran";
    face.label ("hassasiyet etiketi", 22.0f, 56.0f, "SENSITIVITY", grey, 9.0f, 'L');
    face.text ("secili bant bilgisi", 702.0f, 56.0f, bandLine (m), 10.0f, z, 10.0f, 'R');

    face.group = "zemin_cizgisi";
    face.rect ("on kenar", 12.0f, 452.0f, 700.0f, 1.0f, z, none, 1.0f, 0.3f);
    for (const auto& mark : scale)
    {
        // The tick is one unit wide and starts half a unit early to centre on x.
        const auto x = (float) ufuk::xOfF (mark.hz);
        face.rect (std::string ("frekans tik ") + mark.label, x - 0.5f, 457.0f, 1.0f, 3.0f, dim);
        face.text (std::string ("frekans ") + mark.label, x, 462.0f, mark.label, 9.0f, dim, 8.0f, 'C');
    }

    // The well spans 12 to 712, and these limits keep the one-unit edge lines inside it. The label
    // still shows the model's own frequency when an edge is held at the border.
    const auto xl = (float) std::clamp (ufuk::xOfF (m.focusLowHz), 12.5, 711.5);
    const auto xh = (float) std::clamp (ufuk::xOfF (m.focusHighHz), 12.5, 711.5);
    focusEdge (face, m, 0, xl, z);
    focusEdge (face, m, 1, xh, z);
    face.rect ("focus bandi", xl, 485.5f, xh - xl, 1.0f, grey, none, 1.0f, 0.6f);

    face.label ("gecmis etiketi", 22.0f, 146.0f, "HISTORY", grey, 9.0f, 'L');
    face.text ("gecmis suresi", 132.0f, 146.0f, "8 S · NOW IN FRONT", 9.0f, dim, 12.0f, 'L');

    face.group = "toplam";
    face.label ("toplam etiketi", 476.0f, 504.0f, "REDUCTION", grey, 9.0f, 'L');
    face.text ("toplam tepe", 600.0f, 504.0f, "PEAK", 9.0f, grey, 14.0f, 'R');
    reduction (face, m, b);
    face.text ("toplam birim", 698.0f, 506.0f, "DB", 10.0f, grey, 14.0f, 'R');

    // Both badges take the same place, so at most one is drawn and bypass wins over delta.
    if (m.delta && ! m.bypass)
        badge (face, "delta rozet", amber, "DELTA · REMOVED ONLY");
    else if (m.bypass)
        badge (face, "bypass rozet", ink, "BYPASS · KIRNE IS OFF");
}
} // namespace reso::chrome
