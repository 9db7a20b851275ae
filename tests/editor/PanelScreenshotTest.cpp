#include "PanelFixture.h"

#include "GearPanel.h"
#include "LowProtectPanel.h"
#include "Motion.h"
#include "Paint.h"
#include "RailPanel.h"
#include "Screenshot.h"
#include "StripPanel.h"

#include <gtest/gtest.h>

using reso::chrome::Ctl;

namespace kirne::test
{
namespace
{
// The panels on a bare canvas, eased to rest, photographed at twice the size.
class PanelScreenshotTest : public PanelFixture
{
protected:
    struct Ground : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (reso::chrome::col (0x16171A, 1.0f)); }
    };

    PanelScreenshotTest()
    {
        ground.setBounds (0, 0, 1000, 560);
        ground.addAndMakeVisible (strip);
        ground.addAndMakeVisible (rail);
        ground.addAndMakeVisible (lowProtect);
        ground.addChildComponent (gear);
    }

    juce::Image shoot (const juce::String& name)
    {
        for (int i = 0; i < 120; ++i)
        {
            strip.tick();
            rail.tick();
            lowProtect.tick();
        }
        const auto image = ground.createComponentSnapshot (ground.getLocalBounds(), true, 2.0f);
        saveScreenshot (image, "editor", name);
        return image;
    }

    static juce::Colour at (const juce::Image& image, float x, float y)
    {
        return image.getPixelAt (juce::roundToInt (x * 2.0f), juce::roundToInt (y * 2.0f));
    }

    // Within a step or two of rounding, as the snapshot is scaled.
    static void expectNear (juce::Colour got, juce::Colour want, const char* what)
    {
        EXPECT_NEAR (got.getRed(), want.getRed(), 2) << what;
        EXPECT_NEAR (got.getGreen(), want.getGreen(), 2) << what;
        EXPECT_NEAR (got.getBlue(), want.getBlue(), 2) << what;
    }

    static juce::Colour rgb (juce::uint32 c) { return juce::Colour (0xFF000000 | c); }

    Ground ground;
    reso::ui::StripPanel strip;
    reso::ui::RailPanel rail { *proc };
    reso::ui::LowProtectPanel lowProtect { *proc };
    reso::ui::GearPanel gear { *proc };
};

TEST_F (PanelScreenshotTest, RailHoveredAndPressed)
{
    rail.mouseMove (event (rail, { 900.0f, 280.0f })); // SELECTIVITY
    rail.mouseDown (event (rail, { 800.0f, 161.0f })); // DEPTH, dragged to 850
    rail.mouseDrag (event (rail, { 850.0f, 161.0f }, {}, true));
    lowProtect.mouseMove (event (lowProtect, { 300.0f, 527.0f }));
    const auto image = shoot ("rail-hovered-pressed.png");
    rail.mouseUp (event (rail, { 850.0f, 161.0f }));

    // Tracks right of their thumbs: lit when hovered or pressed, dark at rest.
    expectNear (at (image, 960.0f, 286.0f), rgb (0x1A1B1F), "hovered SELECTIVITY track");
    expectNear (at (image, 960.0f, 160.0f), rgb (0x1A1B1F), "pressed DEPTH track");
    expectNear (at (image, 960.0f, 236.0f), rgb (0x0D0E10), "resting SHARPNESS track");

    // The halos just above the thumbs (and their shadows), against the rail's body beside them.
    const auto body = [&] (float y) { return at (image, 830.0f, y); };
    expectNear (at (image, 850.0f, 146.0f), body (146.0f).interpolatedWith (rgb (0xFFBE26), 0.3f),
                "press halo of DEPTH (thumb at 850)");
    expectNear (at (image, 856.0f, 275.5f), body (275.5f).interpolatedWith (rgb (0xEDE9E1), 0.14f),
                "hover halo of SELECTIVITY (thumb at 856)");
    expectNear (at (image, 856.0f, 225.5f), body (225.5f), "no halo on the resting SHARPNESS");
}

TEST_F (PanelScreenshotTest, StripHoveredPressedAndReleasedOff)
{
    strip.setState ("VOCALS", "SIBILANT SOFT", false, false, false, false);
    // The edge of the inactive slot B, and the next-preset button's body left of its arrow.
    const auto slotEdge = [] (const juce::Image& image) { return at (image, 848.0f, 20.0f); };
    const auto nextBody = [] (const juce::Image& image) { return at (image, 643.0f, 20.0f); };
    // Its vertical gradient over (7 … 33) at the sampled pixel's centre.
    const auto gradient = [] (juce::uint32 top, juce::uint32 bottom)
    { return rgb (top).interpolatedWith (rgb (bottom), (20.25f - 7.0f) / 26.0f); };

    strip.mouseMove (event (strip, reso::chrome::stripHit (Ctl::nextPreset).getCentre()));
    auto image = shoot ("strip-hovered.png");
    expectNear (nextBody (image), gradient (0x393A41, 0x303137), "hovered next");
    expectNear (slotEdge (image), rgb (0x2E2F35), "slot B at rest");

    // A press with no move over it first, as after an overlay closes under a still pointer.
    strip.mouseDown (event (strip, reso::chrome::stripHit (Ctl::slotB).getCentre()));
    image = shoot ("strip-pressed.png");
    expectNear (slotEdge (image), rgb (0x8C8A85), "pressed slot B");
    expectNear (nextBody (image), gradient (0x2C2D32, 0x232428), "next at rest");

    strip.mouseUp (event (strip, { 500.0f, 100.0f }));
    image = shoot ("strip-released-off.png");
    expectNear (slotEdge (image), rgb (0x2E2F35), "slot B released off");
    expectNear (nextBody (image), gradient (0x2C2D32, 0x232428), "next at rest");
}

TEST_F (PanelScreenshotTest, BypassOn)
{
    setPlain ("bypass", 1.0f);
    const auto image = shoot ("rail-bypass.png");
    const auto lit = at (image, 965.0f, 520.0f);
    EXPECT_NEAR (lit.getRed(), 0xED, 6);
    EXPECT_NEAR (lit.getGreen(), 0xE9, 6);
    EXPECT_NEAR (lit.getBlue(), 0xE1, 6);
    EXPECT_LT (at (image, 800.0f, 520.0f).getBrightness(), 0.3f) << "DELTA stays dark";
}

TEST_F (PanelScreenshotTest, SettingsOpen)
{
    gear.open();
    gear.mouseMove (event (gear, { 600.0f, 60.0f }));
    const auto image = shoot ("settings-open.png");
    EXPECT_EQ (at (image, 600.0f, 47.5f).getARGB(), 0xFF4E4F53u) << "hovered SAVE AS";
    EXPECT_EQ (at (image, 700.0f, 170.0f).getARGB(), 0xFF1C1D21u) << "plate";
}
} // namespace
} // namespace kirne::test
