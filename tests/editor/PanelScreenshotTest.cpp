#include "PanelFixture.h"

#include "GearPanel.h"
#include "LowProtectPanel.h"
#include "Motion.h"
#include "Paint.h"
#include "RailPanel.h"
#include "Screenshot.h"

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
        ground.addAndMakeVisible (rail);
        ground.addAndMakeVisible (lowProtect);
        ground.addChildComponent (gear);
    }

    juce::Image shoot (const juce::String& name)
    {
        for (int i = 0; i < 120; ++i)
        {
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

    Ground ground;
    reso::ui::RailPanel rail { *proc };
    reso::ui::LowProtectPanel lowProtect { *proc };
    reso::ui::GearPanel gear { *proc };
};

TEST_F (PanelScreenshotTest, RailHoveredAndPressed)
{
    rail.mouseMove (event (rail, { 900.0f, 280.0f }));
    rail.mouseDown (event (rail, { 800.0f, 161.0f }));
    rail.mouseDrag (event (rail, { 850.0f, 161.0f }, {}, true));
    lowProtect.mouseMove (event (lowProtect, { 300.0f, 527.0f }));
    const auto image = shoot ("rail-hovered-pressed.png");
    rail.mouseUp (event (rail, { 850.0f, 161.0f }));
    EXPECT_NE (at (image, 742.0f, 20.0f), at (image, 800.0f, 161.0f));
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
