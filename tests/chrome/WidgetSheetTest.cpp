/*
 * Paints a sheet with the widgets in their states, the icons and some text through paintFace,
 * saves it as a screenshot and checks a handful of pixels. sheet() fills a Face in canvas units,
 * the test paints it at twice that size, and pixelAt turns canvas positions into image pixels. The
 * background goes in first so that the widgets lie over it. The pixel checks depend on the fixed
 * positions in sheet(), so moving a sampled widget means moving its sample too.
 */
#include "Screenshot.h"
#include "Paint.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <limits>

namespace reso::chrome
{
namespace
{
constexpr int scale = 2;
constexpr int canvasW = 620, canvasH = 470;

// Takes its box from a rect item and turns it into an icon by setting kind to 3; the item's name
// gets the suffix ikon while the icon field holds the bare name.
Item& icon (Face& face, const std::string& name, float x, float y, float w, float h, std::uint32_t colour)
{
    auto& item = face.rect (name + " ikon", x, y, w, h);
    item.kind = 3;
    item.icon = name;
    item.colour = colour;
    return item;
}

// Every widget in its states, the icons and a text specimen, on the editor background.
Face sheet()
{
    Face face;
    face.rect ("zemin", 0, 0, canvasW, canvasH, 0x16171A);

    // Hover comes first and press second; a pressed widget under the pointer has both.
    const Mode rest {}, hover { 1, 0 }, press { 1, 1 };
    const char* stateNames[] { "REST", "HOVER", "PRESS", "ACTIVE", "DISABLED" };

    face.label ("raised", 20, 14, "RAISED", 0x8C8A85, 9, 'L');
    for (int i = 0; i < 5; ++i)
    {
        const Mode m = i == 1 ? hover : i == 2 ? press : rest;
        // Columns are 118 apart and 100 wide, so the fifth ends at 20 + 472 + 100 = 592, within
        // the 620 canvas. Active and disabled are flags of their own and are drawn with the
        // resting mode.
        raised (face, idx ("dugme", i), 20.0f + 118.0f * (float) i, 32, 100, 26, stateNames[i], 0x8C8A85, m, i == 3, i == 4, 10);
    }

    face.label ("slider", 20, 84, "SLIDER", 0x8C8A85, 9, 'L');
    const char* sliderNames[] { "REST", "HOVER", "PRESS", "ONE TICK", "DISABLED" };
    for (int i = 0; i < 5; ++i)
    {
        const Mode m = i == 1 ? hover : i == 2 ? Mode { 0, 1 } : rest;
        const float x = 20.0f + 118.0f * (float) i;
        const int ticks = i == 3 ? 1 : 21;
        slider2 (face, idx ("ana", i), x, 118, 100, 0.2 + 0.15 * i, true, i != 4, ticks, 0, m, 0xFFBE26);
        slider2 (face, idx ("yan", i), x, 158, 100, 0.8 - 0.15 * i, false, i != 4, ticks == 1 ? 1 : 11, 0, m, 0xFFBE26);
        face.text (idx ("durum", i), x + 50, 180, sliderNames[i], 8, 0x6A6965, 14, 'C', 1);
    }

    face.label ("segmented", 20, 204, "SEGMENTED", 0x8C8A85, 9, 'L');
    const std::vector<std::string> labels { "SOFT", "HARD", "AUTO" };
    segmented2 (face, "seg dinlen", 20, 222, 180, labels, 0, 24, true, {});
    segmented2 (face, "seg uzeri", 216, 222, 180, labels, 0, 24, true, { hover, 2 });
    segmented2 (face, "seg basili", 412, 222, 180, labels, 1, 24, true, { { 0, 1 }, 1 });
    segmented2 (face, "seg kapali", 20, 256, 180, labels, 2, 24, false, {});
    // Nothing is selected here, yet the first cell is pressed; the next call passes no labels and
    // leaves the bare box.
    segmented2 (face, "seg secimsiz", 216, 256, 180, labels, -1, 24, true, { { 0, 1 }, 0 });
    segmented2 (face, "seg bos", 412, 256, 180, {}, 0, 24, true, {});

    face.label ("lamp", 20, 294, "LAMP BUTTON", 0x8C8A85, 9, 'L');
    bigButton2 (face, "kapali", 20, 312, 110, 40, "OFF", "off", false, rest);
    bigButton2 (face, "kapali uzeri", 140, 312, 110, 40, "HOVER", "off", false, hover);
    bigButton2 (face, "kapali basili", 260, 312, 110, 40, "PRESS", "off", false, { 0, 1 });
    bigButton2 (face, "acik", 380, 312, 110, 40, "ON", "on", false, rest);
    bigButton2 (face, "vurgu", 500, 312, 110, 40, "ACCENT", "on", true, hover);
    bigButton2 (face, "devre disi", 20, 360, 110, 40, "DISABLED", "disabled", false, rest);
    bigButton2 (face, "acik basili", 140, 360, 110, 40, "ON PRESS", "on", false, press);

    face.label ("icons", 380, 364, "ICONS", 0x8C8A85, 9, 'L');
    icon (face, "mark", 380, 380, 24, 24, 0xEDE9E1);
    icon (face, "bars", 412, 385, 16, 14, 0xEDE9E1);
    icon (face, "chevR", 436, 384, 16, 16, 0xEDE9E1);
    icon (face, "chevL", 460, 384, 16, 16, 0xEDE9E1);
    icon (face, "arrowR", 484, 384, 16, 16, 0xFFBE26);
    icon (face, "gear", 508, 384, 16, 16, 0x8C8A85);
    icon (face, "", 532, 386, 12, 12, 0x8C8A85);

    auto& specimen = face.text ("ornek", 20, 416, "PRESET // Deep Vocal Tamer · A → B", 12, 0xEDE9E1, 14, 'L', 1);
    // The runs recolour stretches of the text: 0 to 6 takes in PRESET and 7 to 9 the two slashes.
    specimen.runs = { { 0, 6, 0xFFBE26 }, { 7, 9, 0x6A6965 }, { 30, 34, 0xFFBE26 } };
    face.text ("sag", 600, 440, "RIGHT ALIGNED 12.5 dB", 10, 0x8C8A85, 14, 'R', 1);
    face.text ("orta", 310, 440, "CENTRED", 10, 0x8C8A85, 14, 'C', 1);
    face.line ("egri", { { 20, 452 }, { 80, 440 }, { 140, 456 }, { 200, 444 } }, 0xFFBE26, 1.5f, 1);
    return face;
}

juce::Colour pixelAt (const juce::Image& image, float canvasX, float canvasY)
{
    // Truncates to the pixel that holds the point: 20.25 gives 40, the first column of a button at
    // 20.
    return image.getPixelAt ((int) (canvasX * scale), (int) (canvasY * scale));
}

TEST (WidgetSheet, PaintsEveryWidgetState)
{
    const auto face = sheet();
    juce::Image image (juce::Image::ARGB, canvasW * scale, canvasH * scale, true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        paintFace (g, face, 0, std::numeric_limits<std::size_t>::max());
    }

    kirne::test::saveScreenshot (image, "chrome", "widgets.png");

    // The active raised button's left outline is saffron; the resting one's is black.
    EXPECT_EQ (pixelAt (image, 20 + 3 * 118 + 0.25f, 45).getARGB(), 0xFFFFBE26u);
    EXPECT_EQ (pixelAt (image, 20.25f, 45).getARGB(), 0xFF000000u);
    // The primary slider's fill is saffron, the disabled one's grey.
    EXPECT_EQ (pixelAt (image, 25, 118).getARGB(), 0xFFFFBE26u);
    // The fifth slider stands at 0.8, so its fill covers 80 units and the sample 5 units in lies
    // well clear of the thumb.
    EXPECT_EQ (pixelAt (image, 20 + 4 * 118 + 5, 118).getARGB(), 0xFF3A3B40u);
    // The lit lamp button's body below its inner shadow, and its dark lamp.
    EXPECT_EQ (pixelAt (image, 450, 345).getARGB(), 0xFFEDE9E1u);
    // The lamp starts 12 units in and is 8 wide, so 16 hits its middle.
    EXPECT_EQ (pixelAt (image, 380 + 16, 332).getARGB(), 0xFF16171Au);
    // The background is untouched between the widgets.
    EXPECT_EQ (pixelAt (image, 610, 100).getARGB(), 0xFF16171Au);
}
} // namespace
} // namespace reso::chrome
