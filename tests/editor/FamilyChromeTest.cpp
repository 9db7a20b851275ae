/*
 * Checks what surrounds the main display: the intro and its veils, the quick-start card, the menu,
 * the window scale choices and the shared value entry. The fixture gives the intro a clock that
 * the cases set by hand, so a new time takes effect at the next tickUi. Handlers such as onScale
 * and onClick are called directly, which tests what the editor does in answer without sending
 * mouse events. Some cases depend on what is already on disk when an editor opens, such as the
 * mark that the card has been seen or an older width file.
 */
#include "EditorFixture.h"

#include "OpenLink.h"
#include "RunLoopUntil.h"
#include "Screenshot.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

using reso::chrome::Ctl;

namespace kirne::test
{
namespace
{
// Compares each colour channel on its own and ignores alpha. With 0x16171A and a tolerance of 6,
// red may lie between 0x10 and 0x1C.
bool near (juce::Colour c, juce::uint32 rgb, int tolerance)
{
    const juce::Colour want (0xFF000000 | rgb);
    return std::abs (c.getRed() - want.getRed()) <= tolerance && std::abs (c.getGreen() - want.getGreen()) <= tolerance
           && std::abs (c.getBlue() - want.getBlue()) <= tolerance;
}

// An editor whose intro runs on a test clock and starts without a window.
class FamilyChrome : public EditorFixture
{
protected:
    // Call this before the first tickUi of a case, so that the intro starts on the test clock. The
    // clock reads the member now, which keeps its value from one editor to the next; a case that
    // opens a second editor sets it back itself.
    reso::RureRuvodu& openTimed()
    {
        auto& e = openEditor();
        e.intro.clock = [this] { return now; };
        e.intro.forceStart = true;
        return e;
    }

    // Reads the file through a new settings object, so true means that the mark reached the disk.
    // The editor must be open, as it supplies the path.
    bool storedSeen() const
    {
        dravik::ui::DravikUiSettings stored;
        stored.file = editor->settingsFile();
        stored.reload();
        return stored.quickstartSeen();
    }

    // The time the intro sees; it stands still until a case changes it.
    double now = 0.0;
};

TEST_F (FamilyChrome, FirstEditorShowsTheQuickstartOnceAfterTheIntro)
{
    auto& e = openTimed();
    // The first tick starts the intro at time 0. It is still playing at 1.0 and over at 1.3, and
    // the card opens on the first tick after it ends.
    e.tickUi();
    EXPECT_TRUE (e.intro.started);
    now = 1.0;
    e.tickUi();
    EXPECT_FALSE (e.quickstart.isVisible()) << "the intro is still playing";
    now = 1.3;
    e.tickUi();
    EXPECT_TRUE (e.quickstart.isVisible());
    EXPECT_TRUE (e.quickstartTried);
    EXPECT_TRUE (storedSeen());

    // The second editor finds the stored mark. It still counts as having tried, because
    // quickstartTried records that the question was settled and not that the card was shown.
    closeEditor();
    now = 0.0;
    auto& later = openTimed();
    later.tickUi();
    now = 2.0;
    later.tickUi();
    EXPECT_TRUE (later.quickstartTried);
    EXPECT_FALSE (later.quickstart.isVisible());
}

TEST_F (FamilyChrome, LegacySeenMarkerKeepsTheCardClosed)
{
    // An empty file is enough, since its presence is the mark. It has to be there before the
    // editor decides about the card.
    ASSERT_TRUE (productFile ("quickstart.seen").create().wasOk());
    auto& e = openTimed();
    e.tickUi();
    now = 2.0;
    e.tickUi();
    EXPECT_TRUE (e.quickstartTried);
    EXPECT_FALSE (e.quickstart.isVisible());
}

TEST_F (FamilyChrome, BypassHoldsTheIntroAndTheCard)
{
    setPlain ("bypass", 1.0f);
    auto& e = openTimed();
    // Six ticks, from 0.0 to 2.5, cover more than twice the time the intro needs; the loop leaves
    // now at 3.0.
    for (now = 0.0; now < 3.0; now += 0.5)
        e.tickUi();
    // The one attempt must not be used up during bypass, or the card would never open in this
    // editor.
    EXPECT_FALSE (e.quickstartTried);
    EXPECT_FALSE (e.quickstart.isVisible());
    EXPECT_EQ (e.intro.progress, 0.0);

    setPlain ("bypass", 0.0f);
    // This tick only starts the intro, at 3.0. Time spent in bypass does not count, so the card
    // has to wait for the full 1.3 from here.
    e.tickUi();
    EXPECT_FALSE (e.quickstart.isVisible());
    now += 1.3;
    e.tickUi();
    EXPECT_TRUE (e.quickstart.isVisible());
}

TEST_F (FamilyChrome, VeilsCoverWellAndRailOnlyWhileTheIntroPlays)
{
    auto& e = openTimed();
    // At this size the scale is 1, so canvas points and snapshot pixels are the same.
    e.setSize (1000, 560);
    e.tickUi();
    const auto veiled = e.createComponentSnapshot (e.getLocalBounds(), false);
    // One point lies in the well and two lie to the right of it; under the veils all must show the
    // plain canvas colour.
    for (const auto& p : { juce::Point<int> (300, 300), juce::Point<int> (900, 161), juce::Point<int> (800, 520) })
        EXPECT_TRUE (near (veiled.getPixelAt (p.x, p.y), 0x16171A, 6)) << p.toString();

    now = 0.6;
    e.tickUi();
    saveScreenshot (e.createComponentSnapshot (e.getLocalBounds(), false), "editor", "intro-half-way.png");

    now = 1.3;
    e.tickUi();
    const auto shown = e.createComponentSnapshot (e.getLocalBounds(), false);
    // The veils start at 65 % and thin out: the depth thumb shows fully only at the end.
    const auto thumb = [] (const juce::Image& image)
    {
        float brightest = 0.0f;
        for (int x = 808; x <= 817; ++x)
            brightest = std::max (brightest, image.getPixelAt (x, 161).getBrightness());
        return brightest;
    };
    EXPECT_GT (thumb (shown), 0.6f);
    EXPECT_LT (thumb (veiled), 0.5f * thumb (shown));
}

TEST_F (FamilyChrome, LegacyWidthMigratesOnlyInRange)
{
    // An old width of 1280 is copied into the settings file. 700 is below the smallest window, so
    // nothing is stored, uiWidth reads 0 and no settings file is created.
    for (const auto& [text, stored] : { std::pair<const char*, int> { "1280", 1280 }, { "700", 0 } })
    {
        // Closing the editor of the case before wrote a settings file, and a width found there
        // would hide whether this one was taken from window.size.
        productFile ("ui-settings.json").deleteFile();
        ASSERT_TRUE (proc->presetBank.root.createDirectory().wasOk());
        ASSERT_TRUE (productFile ("window.size").replaceWithText (text));
        openEditor();
        EXPECT_EQ (editor->settings.uiWidth(), stored) << text;
        EXPECT_EQ (productFile ("ui-settings.json").existsAsFile(), stored > 0);
        editor->setSize (1000, 560); // so that closing writes a known width
        closeEditor();
    }
}

TEST_F (FamilyChrome, ScaleChoicesSizeTheWindow)
{
    auto& e = openEditor();
    const int fit = e.fitMaxWidth();
    // 200 percent asks for 2000, which a smaller screen cuts to what it holds.
    e.menu.onScale (200);
    EXPECT_EQ (e.getWidth(), std::min (2000, fit));
    EXPECT_EQ (e.getHeight(), reso::sizing::heightFor (e.getWidth()));
    // Exact bounds are checked only where the screen gives 1424: 1424 * 0.56 is 797.44, hence a
    // height of 797.
    if (fit == 1424)
        EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1424, 797));
    e.menu.onScale (75);
    EXPECT_EQ (e.getBounds().getWidth(), 750);
    EXPECT_EQ (e.getBounds().getHeight(), 420);
    // 50 percent would be 500 wide, so the choice stops at the smallest width.
    e.menu.onScale (50);
    EXPECT_EQ (e.getWidth(), 750);
}

// Under a host's UI scale the largest choice gives the widest window whose
// scaled size fits the screen, and the editor already narrowed to it when the
// scale came; the 1440 × 900 test display holds 1424 at 1, 1139 at 1.25 and
// only the smallest at 2.
TEST_F (FamilyChrome, ScaleChoicesFitTheScreenAtTheHostsScale)
{
    auto& e = openEditor();
    // Wider than the 1139 allowed at 1.25, so the first scale change has to narrow the window by
    // itself.
    e.setSize (1400, reso::sizing::heightFor (1400));
    // 1139 * 1.25 is 1423.75 and fits into 1424, while 1140 * 1.25 is 1425 and does not. At 2.0
    // only 712 would fit, which is below the smallest width, so 750 stands.
    const struct
    {
        float scale;
        int widest;
    } cases[] { { 1.25f, 1139 }, { 2.0f, 750 }, { 1.0f, 1424 } };
    for (const auto& c : cases)
    {
        e.setScaleFactor (c.scale);
        kirne::test::runPostedMessages();
        EXPECT_EQ (e.fitMaxWidth(), c.widest) << c.scale;
        // An upper limit is all that can be asked here: going back to scale 1 allows a wider
        // window but need not widen it until a choice is made.
        EXPECT_LE (e.getWidth(), c.widest) << c.scale;
        e.menu.onScale (200);
        EXPECT_EQ (e.getWidth(), c.widest) << c.scale;
        EXPECT_EQ (e.getHeight(), reso::sizing::heightFor (c.widest)) << c.scale;
    }
}

TEST_F (FamilyChrome, MenuButtonOpensWithFreshCountsAndClosesAgain)
{
    auto& e = openEditor();
    int closed = 0;
    e.menu.onClosed = [&closed] { ++closed; };
    // The bank holds factory and user presets in one list, so the user count is the total less the
    // factory ones. It is taken before the save, and the menu must show one more when it opens.
    const int users = (int) proc->presetBank.entries.size() - proc->presetBank.factoryCount;

    ASSERT_TRUE (proc->saveCurrentAsUser ("EXTRA", false));
    e.menuButton.onClick();
    ASSERT_TRUE (e.menu.isVisible());
    EXPECT_EQ (e.menu.userCount, users + 1);
    EXPECT_EQ (e.menu.factoryCount, proc->presetBank.factoryCount);

    e.menuButton.onClick();
    EXPECT_FALSE (e.menu.isVisible());
    EXPECT_EQ (closed, 1);

    e.gear->open();
    e.menuButton.onClick();
    EXPECT_TRUE (e.menu.isVisible());
    EXPECT_FALSE (e.gear->isVisible()) << "the menu closes the overlays";
}

TEST_F (FamilyChrome, ResizeCancelsTheEntryAndRecentresTheCard)
{
    auto& e = openEditor();
    e.setSize (1000, 560);
    const auto before = plain ("attack");
    e.rail->openEntry (Ctl::attack);
    ASSERT_TRUE (e.valueEntry.isVisible());
    // The text is set without Return, so 100 is typed but not applied; the resize must drop it and
    // leave attack as it was.
    e.valueEntry.editor.setText ("100");
    e.setSize (1280, reso::sizing::heightFor (1280));
    EXPECT_FALSE (e.valueEntry.isVisible());
    pump (50); // a fixed time: it shows that nothing is applied
    EXPECT_EQ (plain ("attack"), before);

    e.showQuickstart();
    ASSERT_TRUE (e.quickstart.isVisible());
    e.setSize (1000, 560);
    // The card must be centred on the new size, at 500 and 280; one pixel is allowed for halves
    // lost in rounding.
    const auto card = e.quickstart.getBounds().getCentre();
    EXPECT_NEAR (card.x, 500, 1);
    EXPECT_NEAR (card.y, 280, 1);
}

TEST_F (FamilyChrome, CheckForUpdatesGoesThroughTheOpener)
{
    juce::StringArray urls;
    // The opener is shared by the whole process and this one holds a reference to the local urls.
    // It is put back right after the click, before an assertion can leave the test and the list is
    // gone.
    dravik::ui::family::detail::opener = { [] (const juce::File&) { return true; },
                                           [&urls] (const juce::String& url)
                                           {
                                               urls.add (url);
                                               return true;
                                           },
                                           [] (const juce::String&) { return false; },
                                           [] (const juce::File&) { return false; } };
    auto& e = openEditor();
    e.menu.onCheckForUpdates();
    dravik::ui::family::detail::opener = dravik::ui::family::platformOpener();
    ASSERT_EQ (urls.size(), 1);
    EXPECT_TRUE (urls[0].endsWith ("/hub"));
}

TEST_F (FamilyChrome, QuickstartBodyAndButtonPlaces)
{
    auto& e = openEditor();
    EXPECT_EQ (e.quickstart.body,
               "The front ridge is your sound now; the past recedes behind it.\n"
               "Each saffron needle is a resonance KIRNE is cutting, in dB.\n"
               "Set DEPTH, shape SENSITIVITY, press DELTA to hear what goes.");
    EXPECT_EQ (e.helpButton.getBounds(), juce::Rectangle<int> (936, 8, 26, 24));
    EXPECT_EQ (e.helpButton.getParentComponent(), e.content.get());
    EXPECT_LT (e.content->getIndexOfChildComponent (&e.helpButton), e.content->getIndexOfChildComponent (&e.menuButton));
    // The rail and the low protect control use the same entry, so only one value can be typed at a
    // time.
    EXPECT_EQ (e.rail->valueEntry, &e.valueEntry);
    EXPECT_EQ (e.lowProtect->valueEntry, &e.valueEntry);
    EXPECT_EQ (e.menu.aboutWindow, &e.about);
    EXPECT_EQ (e.menu.minScale, 75);
    EXPECT_EQ (e.menu.maxScale, 200);
    EXPECT_EQ (e.menu.presetFolder, proc->presetBank.userDir());

    e.helpButton.onClick();
    EXPECT_TRUE (e.quickstart.isVisible());
}
} // namespace
} // namespace kirne::test
