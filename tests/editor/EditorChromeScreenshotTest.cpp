/*
 * Puts the whole editor into one state after another, saves a picture of each and checks a few
 * pixels, visibility flags and bounds. States are reached by calling the panels' handlers and
 * callbacks directly, not through the framework's hit search. A picture is taken only after the
 * interface has been ticked by hand often enough for its animations to settle. Apart from the
 * resize test, pixel positions hold for the 1000 by 560 size alone.
 */
#include "EditorFixture.h"

#include "DravikMainMenu.h"
#include "Screenshot.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

using reso::chrome::Ctl;

namespace kirne::test
{
namespace
{
// Compares each of the three colour channels on its own and leaves alpha out. With a tolerance of
// 8, a wanted red of 0xED (237) accepts 229 to 245.
bool near (juce::Colour c, juce::uint32 rgb, int tolerance)
{
    const juce::Colour want (0xFF000000 | rgb);
    return std::abs (c.getRed() - want.getRed()) <= tolerance && std::abs (c.getGreen() - want.getGreen()) <= tolerance
           && std::abs (c.getBlue() - want.getBlue()) <= tolerance;
}

// The whole editor at 1000 × 560 with the rail's easing settled.
class EditorChromeScreens : public EditorFixture
{
protected:
    reso::RureRuvodu& open()
    {
        auto& e = openEditor();
        e.setSize (1000, 560);
        e.view->chooseRenderer (true); // a snapshot never holds the OpenGL picture
        return e;
    }

    juce::Image shoot (const char* name)
    {
        // The ticks are called directly, with no message loop running, so how far the easing has
        // come does not depend on timers or on the machine's speed.
        for (int i = 0; i < 60; ++i)
            editor->tickUi();
        auto image = editor->createComponentSnapshot (editor->getLocalBounds(), false);
        saveScreenshot (image, "editor", name);
        return image;
    }

    juce::MouseEvent at (juce::Component& c, float x, float y, bool dragged = false)
    {
        const auto now = juce::Time::getCurrentTime();
        // The caller gives editor pixels, while the handler expects positions relative to its own
        // component.
        const auto p = c.getLocalPoint (editor.get(), juce::Point<float> (x, y));
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, now, p, now, 1, dragged);
    }
};

TEST_F (EditorChromeScreens, RailHoveredPressedAndBypassed)
{
    auto& e = open();
    e.rail->mouseMove (at (*e.rail, 900.0f, 419.0f));
    e.rail->mouseDown (at (*e.rail, 790.0f, 520.0f));
    // The picture is taken between press and release, because the pressed look exists only then.
    // The parameter is checked after the release.
    auto image = shoot ("editor-rail-pressed.png");
    e.rail->mouseUp (at (*e.rail, 790.0f, 520.0f));
    EXPECT_EQ (proc->apvts.getParameter ("delta")->getValue(), 1.0f);

    proc->apvts.getParameter ("bypass")->setValueNotifyingHost (1.0f);
    image = shoot ("editor-bypass.png");
    EXPECT_TRUE (near (image.getPixelAt (965, 520), 0xEDE9E1, 8)) << "BYPASS lit";
    // DELTA is still switched on here, so its dark pixel shows that bypass greys a lit button.
    EXPECT_LT (image.getPixelAt (800, 520).getBrightness(), 0.3f) << "DELTA greyed";
}

TEST_F (EditorChromeScreens, SettingsQuickstartMenuAboutAndEntry)
{
    auto& e = open();
    e.strip->onHit (reso::ui::StripPanel::settings);
    auto image = shoot ("editor-settings.png");
    EXPECT_TRUE (near (image.getPixelAt (700, 170), 0x1C1D21, 3));

    e.gear->onQuickstart();
    image = shoot ("editor-quickstart.png");
    EXPECT_TRUE (e.quickstart.isVisible());
    EXPECT_FALSE (e.gear->isVisible());
    // Hidden by hand so that it does not cover the pictures that follow.
    e.quickstart.setVisible (false);

    e.menuButton.onClick();
    image = shoot ("editor-menu.png");
    ASSERT_TRUE (e.menu.isVisible());
    EXPECT_GE (e.menu.panel.getY(), 38) << "below the button";

    e.menu.activate (dravik::ui::DravikMainMenu::Row::about, {});
    image = shoot ("editor-about.png");
    EXPECT_TRUE (e.about.isVisible());
    EXPECT_FALSE (e.menu.isVisible());
    e.about.setVisible (false);

    e.rail->openEntry (Ctl::depth);
    image = shoot ("editor-value-entry.png");
    EXPECT_TRUE (e.valueEntry.isVisible());
    EXPECT_EQ (e.valueEntry.getBounds(), juce::Rectangle<int> (812, 82, 128, 52));
}
// Escape, a resize, and the same entry again: its unchanged text takes the new
// box's font, not the one of the opening before.
TEST_F (EditorChromeScreens, ValueEntryReopenedAfterAResize)
{
    auto& e = open();
    e.lowProtect->openEntry();
    ASSERT_TRUE (e.valueEntry.isVisible());
    // Closing with false drops the entry without applying it, so the second opening shows the same
    // text.
    e.valueEntry.close (false);
    e.setSize (1500, reso::sizing::heightFor (1500));
    e.lowProtect->openEntry();
    const auto image = shoot ("editor-value-entry-reopened.png");
    ASSERT_TRUE (e.valueEntry.isVisible());
    const auto font = (float) e.valueEntry.getHeight() * 0.55f;
    // Above 16 px the bound at the end is at least 8 rows (0.55 × 16 = 8.8, cut to 8), while
    // capitals in the 12.1 px font stand only about 7 (0.6 × 12.1 = 7.3). With a smaller box the
    // two fonts could not be told apart.
    ASSERT_GT (font, 16.0f);

    // Rows of the box inside its edge that hold bright text.
    const auto box = e.valueEntry.getBounds().reduced (2);
    int rows = 0;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
            {
                // One bright pixel is enough for a row, so the count measures the height of the
                // text and not its amount.
                ++rows;
                break;
            }
    // Capitals and digits stand about 0.6 of the font's height.
    EXPECT_GE (rows, (int) (0.55f * font)) << "not the 12.1 px font of the first opening";
}
} // namespace
} // namespace kirne::test
