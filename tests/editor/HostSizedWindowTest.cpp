#include "EditorFixture.h"
#include "Rail.h"
#include "RecordingRenderer.h"
#include "Screenshot.h"

#include <algorithm>

namespace
{
struct HostSize
{
    int width, height;
};

// A host may size the plug-in's window to a shape the editor never asked for,
// without asking it: the editor just gets the new bounds.
class HostSizedWindow : public kirne::test::EditorFixture, public ::testing::WithParamInterface<HostSize>
{
protected:
    // A left click at a point of the editor, through its window as the mouse gives it.
    static void click (reso::RureRuvodu& e, juce::Point<float> at)
    {
        auto* peer = e.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        const auto now = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (mouse, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, now);
        peer->handleMouseEvent (mouse, at, {}, 0.0f, 0.0f, now + 50);
    }

    // The window's resize corner, which stays in the window's corner.
    static juce::Rectangle<int> resizeCorner (reso::RureRuvodu& e)
    {
        for (auto* child : e.getChildren())
            if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
                return child->getBounds();
        return {};
    }

    // Pixels wholly outside the canvas, but for the resize corner, whose colour is not the canvas's ground.
    static int strayPixels (const juce::Image& image, juce::Rectangle<float> canvas, juce::Rectangle<int> corner)
    {
        int stray = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! canvas.intersects (juce::Rectangle<float> ((float) x, (float) y, 1.0f, 1.0f))
                    && ! corner.contains (x, y) && image.getPixelAt (x, y).getARGB() != 0xFF16171Au)
                    ++stray;
        return stray;
    }
};

TEST_P (HostSizedWindow, ShowsAllOfTheCanvasScaledByTheSmallerRatioAndClicksReachIt)
{
    const auto [width, height] = GetParam();
    auto& e = openEditor();
    e.addToDesktop (0);
    e.setVisible (true);
    e.view->chooseRenderer (true); // a snapshot never holds the OpenGL picture

    e.setSize (width, height);
    ASSERT_EQ (e.getBounds(), juce::Rectangle<int> (width, height));
    EXPECT_EQ (proc->uiW.load(), width);
    EXPECT_EQ (proc->uiH.load(), height);

    const auto transform = e.content->getTransform();
    const float scale = std::min ((float) width / 1000.0f, (float) height / 560.0f);
    EXPECT_FLOAT_EQ (transform.mat00, scale);
    EXPECT_FLOAT_EQ (transform.mat11, scale);
    const auto canvas = e.content->getLocalBounds().toFloat().transformedBy (transform);
    EXPECT_TRUE (e.getLocalBounds().toFloat().expanded (0.01f).contains (canvas)) << canvas.toString();

    e.tickUi();
    e.view->tick (1.0 / 60.0);
    const auto image = e.createComponentSnapshot (e.getLocalBounds(), false);
    if (height == 966)
        kirne::test::saveScreenshot (image, "editor", "host-sized-" + juce::String (width) + "x966.png");
    const auto corner = resizeCorner (e);
    EXPECT_FALSE (corner.isEmpty());
    EXPECT_EQ (strayPixels (image, canvas, corner), 0);

    click (e, reso::chrome::railHit (reso::chrome::Ctl::bypass).getCentre().transformedBy (transform));
    EXPECT_EQ (plain ("bypass"), 1.0f);

    // The display's well is handed to its renderer where the canvas draws it.
    auto recording = std::make_unique<kirne::test::RecordingRenderer>();
    auto& r = *recording;
    e.view->renderer = std::move (recording);
    e.view->updateWellBounds();
    ASSERT_FALSE (r.wells.empty());
    const auto well = juce::Rectangle<float> (12.0f, 48.0f, 700.0f, 500.0f).transformedBy (transform);
    EXPECT_NEAR (r.wells.back().getX(), well.getX(), 1e-3);
    EXPECT_NEAR (r.wells.back().getY(), well.getY(), 1e-3);
    EXPECT_NEAR (r.wells.back().getWidth(), well.getWidth(), 1e-3);
    EXPECT_NEAR (r.wells.back().getHeight(), well.getHeight(), 1e-3);
}

INSTANTIATE_TEST_SUITE_P (Shapes, HostSizedWindow,
                          ::testing::Values (HostSize { 1900, 966 }, HostSize { 1300, 966 }, HostSize { 1200, 666 },
                                             HostSize { 1000, 594 }, HostSize { 2000, 1120 }, HostSize { 750, 420 }),
                          [] (const auto& info) {
                              return std::to_string (info.param.width) + "x" + std::to_string (info.param.height);
                          });
using MenuSizeRow = kirne::test::EditorFixture;

// The ≡ menu's UI-size row marks the scale of the canvas shown, whatever shape
// the host gave the window; a size chosen there brings the window back to
// 1000 : 560 at that size.
TEST_F (MenuSizeRow, MarksTheCanvassScaleInAWindowOfAnyShape)
{
    auto& e = openEditor();
    e.addToDesktop (0);
    e.setVisible (true);
    struct Case
    {
        int width, height, percent;
    };
    const Case cases[] = { { 1000, 560, 100 }, { 1500, 840, 150 }, { 1800, 700, 125 }, { 1000, 900, 100 },
                           { 2000, 600, 107 }, { 1234, 691, 123 }, { 750, 1000, 75 } };
    for (const auto& c : cases)
    {
        e.setSize (c.width, c.height);
        e.tickUi();
        EXPECT_EQ (e.menu.currentScale, c.percent) << "ticked at " << c.width << " x " << c.height;
        e.menu.currentScale = 0;
        e.refreshFamilyMenu();
        EXPECT_EQ (e.menu.currentScale, c.percent) << "menu rebuilt at " << c.width << " x " << c.height;
    }

    // Looked at: the row, open over a window the host made wider than the canvas.
    e.view->chooseRenderer (true);
    e.setSize (1800, 700);
    e.tickUi();
    e.view->tick (1.0 / 60.0);
    e.menuButton.onClick();
    ASSERT_TRUE (e.menu.isVisible());
    kirne::test::saveScreenshot (e.createComponentSnapshot (e.getLocalBounds(), false), "editor", "menu-size-row-1800x700.png");

    e.menu.onScale (110);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (1100, 616));
    e.tickUi();
    EXPECT_EQ (e.menu.currentScale, 110);
}

} // namespace
