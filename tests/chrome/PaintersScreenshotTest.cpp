/*
 * Paints the chrome painters' faces at double size, saves the pictures as PNG files and probes a
 * few spots for their colour. Each test fills the models, lets the painters append items to one
 * Face, then hands that Face to canvasOf. Items are painted in the order they were appended, so a
 * later painter covers an earlier one. Probe coordinates are in face units, not pixels.
 */
#include "LowProtect.h"
#include "Paint.h"
#include "PresetMenu.h"
#include "Rail.h"
#include "Screenshot.h"
#include "TopStrip.h"

#include <gtest/gtest.h>

using namespace reso::chrome;

namespace
{
constexpr float kScale = 2.0f;

juce::Image canvasOf (const Face& face)
{
    // The bitmap is 2000 x 1120 pixels for a face area of 1000 x 560 units, since the transform
    // below doubles whatever is painted.
    juce::Image image (juce::Image::ARGB, 1000 * static_cast<int> (kScale), 560 * static_cast<int> (kScale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (kScale));
    g.fillAll (col (0x16171A, 1));
    paintFace (g, face, 0, std::numeric_limits<std::size_t>::max());
    return image;
}

// Within a few levels per channel: shadows and gradients shift flat areas slightly.
void expectNear (const juce::Image& image, float x, float y, std::uint32_t rgb)
{
    // Scales face units to pixels: y = 160.5 becomes pixel row 321.
    const auto c = image.getPixelAt (juce::roundToInt (x * kScale), juce::roundToInt (y * kScale));
    const auto want = col (rgb, 1);
    EXPECT_NEAR (c.getRed(), want.getRed(), 4) << x << ", " << y;
    EXPECT_NEAR (c.getGreen(), want.getGreen(), 4) << x << ", " << y;
    EXPECT_NEAR (c.getBlue(), want.getBlue(), 4) << x << ", " << y;
}

// Returns a reference so a test can set hover or press in place. The control's enum value is the
// table index and must be below 24.
Mode& hot (std::array<Hot, 24>& table, Ctl control)
{
    return table[static_cast<std::size_t> (control)].mode;
}
} // namespace

TEST (PaintersScreenshot, StripRailAndLowProtect)
{
    StripModel strip;
    strip.folder = "VOCALS";
    strip.presetName = "AIRY LEAD";
    strip.canUndo = true;
    hot (strip.hot, Ctl::undo).hover = 1.0f;
    hot (strip.hot, Ctl::slotB).hover = 1.0f;

    RailModel rail;
    rail.depthText = "4.7";
    rail.delta = true;
    hot (rail.hot, Ctl::sharpness).hover = 1.0f;
    hot (rail.hot, Ctl::mix).press = 1.0f;
    rail.hot[static_cast<std::size_t> (Ctl::quality)] = { { 1.0f, 0.0f }, 2 };

    LowProtectModel low;
    low.text = "120 HZ";
    low.value = 0.35;

    Face face;
    topStrip (face, strip);
    // Qualified because the local model named rail hides the function of that name.
    reso::chrome::rail (face, rail);
    lowProtect (face, low);
    const auto image = canvasOf (face);
    kirne::test::saveScreenshot (image, "chrome", "painters.png");

    expectNear (image, 822, 12, 0x2A2A24); // active slot A body
    expectNear (image, 818.25f, 20, 0xFFBE26); // its saffron outline
    expectNear (image, 758, 520, 0x16171A); // DELTA's lamp is dark while on
    expectNear (image, 746, 510, 0xFFBE26); // on DELTA's saffron body
    expectNear (image, 800, 160.5f, 0xFFBE26); // primary depth fill
}

TEST (PaintersScreenshot, PresetMenuOverTheStrip)
{
    MenuModel menu;
    menu.tab = "USER";
    menu.folders = { "DRUMS", "VOCALS", "MIX BUS" };
    menu.selectedFolder = 1;
    menu.hoverFolder = 2;
    // Thirteen names, two more than the eleven rows the list can show.
    for (const char* name : { "AIRY LEAD", "BREATHY", "CLOSE MIC", "DE-ESS LITE", "EDGE", "FRONT", "GRIT",
                              "HUSHED", "INTIMATE", "JAZZ CLUB", "KEEP IT", "LOUD", "MELLOW" })
        menu.presets.push_back (name);
    menu.selectedPreset = 0;
    menu.hoverPreset = 2;
    menu.maskList = true;
    menu.hoverButton = 1;

    StripModel strip;
    strip.browserOpen = true;
    strip.folder = "VOCALS";
    strip.presetName = "AIRY LEAD";

    Face face;
    topStrip (face, strip);
    // Called after topStrip so that the menu lies over the strip.
    presetMenu (face, menu, 240, 38);
    const auto image = canvasOf (face);
    kirne::test::saveScreenshot (image, "chrome", "preset-menu.png");

    // The USER tab starts 112 units right of the menu's origin, so 116 lies just inside its left
    // edge.
    expectNear (image, 240 + 116, 38 + 30, 0x2B2819); // the selected USER tab
    expectNear (image, 240 + 188, 38 + 88, 0xFFBE26); // the current preset's dot
    expectNear (image, 240 + 400, 38 + 78, 0x4E4F53); // its row plate
}
