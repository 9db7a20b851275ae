/*
 * Drives the main menu through its public methods and reads back its rows, plate, scroll and hover
 * state. open() places the plate and shows the menu, mouseUp turns a click into activate(), and a
 * row that leaves the menu closes it first and then runs its callback or, without one, a built-in
 * action. Links and folders end up in the lists of RecordingOpener, which the tests inspect. Later
 * tests bind the menu to a settings file, after loading it and setting the callbacks that should
 * survive, and paint the menu and its button into images.
 */
#include "DravikAboutWindow.h"
#include "DravikMainMenu.h"
#include "DravikMenuButton.h"
#include "DravikPresetMenu.h"
#include "DravikQuickstart.h"
#include "DravikUiSettings.h"
#include "FamilyChrome.h"
#include "Fonts.h"
#include "MakerSite.h"
#include "Motion.h"
#include "PixelChecks.h"
#include "RecordingOpener.h"
#include "Screenshot.h"

#include <gtest/gtest.h>

using namespace dravik::ui;
using Row = DravikMainMenu::Row;

namespace
{
// Spelled as UTF-8 bytes because a juce::String built from a plain literal takes ASCII only.
const juce::String dot = juce::String::fromUTF8 (" \xc2\xb7 ");

// Build and format stay empty here, so the About row shows just version and architecture until a
// test fills them in.
DravikProductInfo product()
{
    DravikProductInfo info;
    info.name = "Kirne";
    info.accent = juce::Colour (0xFFFFBE26u);
    info.version = "1.0.3";
    info.links.productPage = "https://example.com/products/kirne";
    info.links.notesPage = "https://example.com/products/kirne/notes";
    info.links.support = "https://example.com/support";
    return info;
}

// The position is local to the component. Press and current position are the same and the
// modifiers are empty, so handlers see a click without movement and with no button flag set.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> p)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const auto at = p.toFloat();
    return { source, at, {}, 0, 0, 0, 0, 0, &c, &c, now, at, now, 1, false };
}

// A host component standing in for the editor, with the menu (and card) inside it.
class MenuFixture : public RecordingOpener
{
protected:
    // addChildComponent leaves both hidden, so a visible menu or card later on proves that the
    // code under test showed it.
    MenuFixture()
    {
        host.setBounds (0, 0, 1000, 560);
        host.addChildComponent (menu);
        host.addChildComponent (about);
        menu.aboutWindow = &about;
    }

    // The reduced motion flag is shared by the whole process; without the reset one test's switch
    // would carry over into the next.
    ~MenuFixture() override { motion::setReduced (false); }

    juce::Component host;
    DravikMainMenu menu { product() };
    DravikAboutWindow about { product() };
};

using MainMenu = MenuFixture;
} // namespace

TEST_F (MainMenu, RowsOfTheMenu)
{
    menu.factoryCount = 23;
    menu.userCount = 4;
    menu.rebuild();
    struct Expected
    {
        Row kind;
        int height;
        juce::String title, subtitle;
    };
    const Expected rows[] = {
        { Row::section, 30, "VIEW", {} },
        { Row::uiSize, 40, "UI size", {} },
        { Row::reduceMotion, 47, "Reduce motion", "Stops animations" + dot + "lowers CPU / GPU" },
        { Row::showHints, 47, "Show hints", "Explains each control in the status bar" },
        { Row::separator, 1, {}, {} },
        { Row::section, 30, "PRESETS", {} },
        { Row::openPresetFolder, 33, "Open preset folder", {} },
        { Row::rescan, 47, "Rescan library", "23 factory" + dot + "4 user" },
        { Row::separator, 1, {}, {} },
        { Row::section, 30, "HELP", {} },
        { Row::userManual, 33, "User manual", {} },
        { Row::askZindle, 47, "Ask Zindle", "Your mixing assistant" },
        { Row::whatsNew, 47, juce::String::fromUTF8 ("What\xe2\x80\x99s new"), "v1.0.3 notes" },
        { Row::contactSupport, 33, "Contact support", {} },
        { Row::separator, 1, {}, {} },
        { Row::checkForUpdates, 47, "Check for updates", "Up to date" + dot + "v1.0.3" },
        { Row::separator, 1, {}, {} },
        { Row::about, 47, "About KIRNE", "v1.0.3" + dot + "x86_64" },
    };
    // The loop indexes both lists by the same counter, so a length mismatch has to end the test
    // first.
    ASSERT_EQ (menu.items.size(), std::size (rows));
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        EXPECT_EQ (menu.items[i].kind, rows[i].kind) << i;
        EXPECT_EQ (menu.items[i].height, rows[i].height) << i;
        EXPECT_EQ (menu.items[i].title, rows[i].title) << i;
        EXPECT_EQ (menu.items[i].subtitle, rows[i].subtitle) << i;
    }
    // The row heights above add up to 562, which leaves 14 for the space around them.
    EXPECT_EQ (menu.contentHeight(), 576);
}

TEST_F (MainMenu, AboutSubtitleNamesBuildAndFormatWhenKnown)
{
    struct Case
    {
        juce::String build, format, subtitle;
    };
    // Empty parts drop out together with their dot, so no two dots meet.
    const Case cases[] = {
        { {}, {}, "v1.0.3" + dot + "x86_64" },
        { "42", {}, "v1.0.3" + dot + "build 42" + dot + "x86_64" },
        { {}, "VST3", "v1.0.3" + dot + "VST3" + dot + "x86_64" },
        { "42", "LV2", "v1.0.3" + dot + "build 42" + dot + "LV2" + dot + "x86_64" },
    };
    for (const auto& c : cases)
    {
        menu.info.build = c.build;
        menu.info.format = c.format;
        menu.rebuild();
        EXPECT_EQ (menu.items.back().subtitle, c.subtitle);
    }
}

TEST_F (MainMenu, OpenPlacesThePlateWithinTheHost)
{
    struct Case
    {
        juce::Rectangle<int> host;
        juce::Point<int> anchor;
        juce::Rectangle<int> plate;
    };
    // The plate is 300 wide and keeps 8 clear of the host's edges. Its height is the lesser of the
    // content's 576 and the room under the anchor: 560 - 38 - 8 = 514. With an anchor at 400 just
    // 152 are left, under 240, so it gets 560 - 16 = 544 and sits at 8. In the last case the
    // anchor loses the host's offset, 80 - 50 = 30, and a width of 250 - 16 = 234 forces x to 8.
    const Case cases[] = {
        { { 0, 0, 1000, 800 }, { 700, 38 }, { 692, 38, 300, 576 } },     // fits below the anchor; x clamped
        { { 0, 0, 1000, 560 }, { 100, 38 }, { 100, 38, 300, 514 } },     // cut at 8 above the bottom
        { { 0, 0, 1000, 560 }, { 100, 400 }, { 100, 8, 300, 544 } },     // under 240 below: the plate rises
        { { 0, 0, 1000, 300 }, { 100, 200 }, { 100, 8, 300, 284 } },     // rises, at most host − 16 high
        { { 0, 0, 1000, 560 }, { -50, 38 }, { 8, 38, 300, 514 } },       // never left of 8
        { { 50, 20, 250, 560 }, { 80, 58 }, { 8, 38, 234, 514 } },       // narrow host: plate narrows
    };
    for (const auto& c : cases)
    {
        // Grows the component to the right and bottom edges of the case's area, so an offset area
        // still lies inside it: the last case gives 300 by 580.
        host.setBounds (c.host.withPosition (0, 0).withSize (c.host.getRight(), c.host.getBottom()));
        menu.open (c.anchor, c.host);
        EXPECT_TRUE (menu.isVisible());
        EXPECT_EQ (menu.getBounds(), c.host);
        EXPECT_EQ (menu.panel, c.plate) << c.host.toString() << " @ " << c.anchor.toString();
        EXPECT_EQ (menu.scroll, 0);
        EXPECT_EQ (menu.hovered, -1);
    }
}

TEST_F (MainMenu, WheelScrollsTheRowsOfAShortPlate)
{
    menu.open ({ 100, 38 }, host.getLocalBounds());
    ASSERT_EQ (menu.panel.getHeight(), 514);
    const auto firstRowTop = menu.rowBounds (0).getY();
    const auto aboutRow = static_cast<int> (menu.items.size()) - 1;
    const auto aboutCentre = menu.rowBounds (aboutRow).getCentre();
    EXPECT_EQ (menu.rowAt (aboutCentre), -1); // below the plate

    juce::MouseWheelDetails wheel {};
    // One unit of wheel movement is 120 pixels, so -0.25 scrolls by 30. The next step would reach
    // 150 but stops at 576 - 514 = 62, and the large upward one stops at 0.
    wheel.deltaY = -0.25f;
    menu.mouseWheelMove (mouseAt (menu, { 200, 200 }), wheel);
    EXPECT_EQ (menu.scroll, 30);
    EXPECT_EQ (menu.rowBounds (0).getY(), firstRowTop - 30);

    wheel.deltaY = -1.0f;
    menu.mouseWheelMove (mouseAt (menu, { 200, 200 }), wheel);
    EXPECT_EQ (menu.scroll, 62); // the last row is in view
    EXPECT_EQ (menu.rowAt (menu.rowBounds (aboutRow).getCentre()), aboutRow);

    wheel.deltaY = 5.0f;
    menu.mouseWheelMove (mouseAt (menu, { 200, 200 }), wheel);
    EXPECT_EQ (menu.scroll, 0);
}

TEST_F (MainMenu, RowAtAndTheCursor)
{
    menu.open ({ 100, 38 }, host.getLocalBounds());
    const auto sectionCentre = menu.rowBounds (0).getCentre();
    const auto sizeCentre = menu.rowBounds (1).getCentre();
    // Headings are found by rowAt() as well; the cursor, which stays normal over them, tells that
    // they do nothing.
    EXPECT_EQ (menu.rowAt (sectionCentre), 0);
    EXPECT_EQ (menu.rowAt (sizeCentre), 1);
    EXPECT_EQ (menu.rowAt ({ menu.panel.getX() - 2, sizeCentre.y }), -1);

    menu.mouseMove (mouseAt (menu, sectionCentre));
    EXPECT_EQ (menu.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    menu.mouseMove (mouseAt (menu, menu.rowBounds (2).getCentre()));
    EXPECT_EQ (menu.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (menu.hovered, 2);
    menu.mouseExit (mouseAt (menu, { 0, 0 }));
    EXPECT_EQ (menu.hovered, -1);
}

TEST_F (MainMenu, ScalesOnOffer)
{
    struct Case
    {
        int minScale, maxScale;
        std::vector<int> shown;
    };
    // Both limits are shown even when they are no usual step, as with 80 and 90, and a limit that
    // is also a step, or equals the other limit, appears once.
    const Case cases[] = {
        { 75, 200, { 75, 100, 125, 150, 200 } },
        { 80, 90, { 80, 90 } },
        { 80, 80, { 80 } },
        { 100, 150, { 100, 125, 150 } },
    };
    for (const auto& c : cases)
    {
        menu.minScale = c.minScale;
        menu.maxScale = c.maxScale;
        EXPECT_EQ (menu.shownScales(), c.shown) << c.minScale << "-" << c.maxScale;
    }

    menu.minScale = 75;
    menu.maxScale = 200;
    // The closest scale is marked: 87 is 12 from 75 and 13 from 100, so 75. A tie goes to the
    // lower one, as 175 lies 25 from both 150 and 200.
    const std::pair<int, int> nearest[] = { { 112, 100 }, { 87, 75 }, { 88, 100 }, { 175, 150 }, { 1000, 200 } };
    for (const auto& [current, chosen] : nearest)
    {
        menu.currentScale = current;
        const auto cells = menu.scaleCells();
        int tall = 0;
        for (const auto& cell : cells)
            if (cell.height == 24.0f)
                tall = cell.scale;
        EXPECT_EQ (tall, chosen) << current;
    }
}

TEST_F (MainMenu, ScaleCellsEndAt281)
{
    menu.minScale = 75;
    menu.maxScale = 200;
    menu.currentScale = 125;
    const auto cells = menu.scaleCells();
    ASSERT_EQ (cells.size(), 5u);
    const auto digitWidth = std::ceil (font::figma (1, 9.0f, 0.0f).getStringWidthFloat ("100"));
    EXPECT_EQ (cells[1].width, digitWidth + 12.0f);
    EXPECT_EQ (cells[2].width, digitWidth + 14.0f); // chosen
    // The right edge stays at 281 and the cells touch, so wider or additional cells push the left
    // edge outwards and no click falls between two cells.
    EXPECT_EQ (cells.back().x + cells.back().width, 281.0f);
    for (size_t i = 1; i < cells.size(); ++i)
        EXPECT_EQ (cells[i].x, cells[i - 1].x + cells[i - 1].width);
    for (const auto& cell : cells)
        EXPECT_EQ (cell.y, 7.0f);
}

TEST_F (MainMenu, AUiSizeHitChoosesTheScale)
{
    menu.minScale = 75;
    menu.maxScale = 200;
    std::vector<juce::String> calls;
    menu.onClosed = [&] { calls.push_back ("closed"); };
    menu.onScale = [&] (int s) { calls.push_back ("scale " + juce::String (s)); };
    menu.open ({ 100, 38 }, host.getLocalBounds());
    const auto cells = menu.scaleCells();
    const auto& last = cells.back();

    // The point is in the row's coordinates and lies 3 above the cell, so the hit area reaches
    // beyond the cell itself. The menu closes before onScale runs.
    menu.activate (Row::uiSize, { juce::roundToInt (last.x + 3.0f), juce::roundToInt (last.y - 3.0f) });
    EXPECT_EQ (menu.currentScale, 200);
    EXPECT_FALSE (menu.isVisible());
    EXPECT_EQ (calls, (std::vector<juce::String> { "closed", "scale 200" }));

    calls.clear();
    menu.activate (Row::uiSize, { 20, 20 }); // left of the cells
    EXPECT_TRUE (calls.empty());
}

TEST_F (MainMenu, RowActions)
{
    struct Case
    {
        Row kind;
        bool closes;
        juce::String url;
    };
    // Without a callback, Rescan and Check for updates still close the menu but open nothing;
    // separators and headings do neither.
    const Case cases[] = {
        { Row::separator, false, {} },
        { Row::section, false, {} },
        { Row::rescan, true, {} },
        { Row::userManual, true, "https://example.com/products/kirne" },
        { Row::whatsNew, true, "https://example.com/products/kirne/notes" },
        { Row::contactSupport, true, "https://example.com/support" },
        { Row::checkForUpdates, true, {} },
        { Row::askZindle, true, family::siteAddress() + "/zindle" },
    };
    for (const auto& c : cases)
    {
        urls.clear();
        int closed = 0;
        // The separator case leaves the menu open, so the next open() runs on a visible menu and
        // must not count as closing it.
        menu.onClosed = [&] { ++closed; };
        menu.open ({ 100, 38 }, host.getLocalBounds());
        menu.activate (c.kind, { 10, 10 });
        EXPECT_EQ (closed, c.closes ? 1 : 0) << static_cast<int> (c.kind);
        EXPECT_EQ (menu.isVisible(), ! c.closes);
        EXPECT_EQ (urls.isEmpty() ? juce::String() : urls[urls.size() - 1], c.url) << static_cast<int> (c.kind);
    }
}

TEST_F (MainMenu, CallbacksRunAfterClosingAndReplaceTheBuiltInActions)
{
    std::vector<juce::String> calls;
    menu.onClosed = [&] { calls.push_back ("closed"); };
    menu.onRescan = [&] { calls.push_back ("rescan"); };
    menu.onWhatsNew = [&] { calls.push_back ("notes"); };
    menu.onCheckForUpdates = [&] { calls.push_back ("updates"); };
    menu.onAbout = [&] { calls.push_back ("about"); };
    menu.onOpenPresetFolder = [&] { calls.push_back ("folder"); };
    for (auto kind : { Row::rescan, Row::whatsNew, Row::checkForUpdates, Row::about, Row::openPresetFolder })
    {
        menu.open ({ 100, 38 }, host.getLocalBounds());
        menu.activate (kind, {});
    }
    EXPECT_EQ (calls, (std::vector<juce::String> { "closed", "rescan", "closed", "notes", "closed", "updates", "closed",
                                                   "about", "closed", "folder" }));
    EXPECT_TRUE (urls.isEmpty()); // what's new went to its callback, not the link
    EXPECT_FALSE (about.isVisible());
}

TEST_F (MainMenu, SwitchesFlipAndStayOpen)
{
    // Both start opposite to the expected result, so a callback that did not run would be noticed.
    bool reduced = false, hints = true;
    menu.onReduceMotion = [&] (bool on) { reduced = on; };
    menu.onShowHints = [&] (bool on) { hints = on; };
    menu.open ({ 100, 38 }, host.getLocalBounds());
    menu.activate (Row::reduceMotion, {});
    EXPECT_TRUE (menu.reduceMotion);
    EXPECT_TRUE (reduced);
    EXPECT_TRUE (motion::detail::flag().load());
    menu.activate (Row::showHints, {});
    EXPECT_FALSE (menu.showHints);
    EXPECT_FALSE (hints);
    EXPECT_TRUE (menu.isVisible());
}

TEST_F (MainMenu, AboutFallsBackToTheCard)
{
    menu.updateStatus = "Update available";
    // One larger than the host each way, which shows that the card takes the menu's bounds. The
    // odd size also pins the rounding: (1001 - 440) / 2 = 280.5 becomes 280, and (561 - 268) / 2 =
    // 146.5 becomes 146.
    menu.open ({ 100, 38 }, { 0, 0, 1001, 561 });
    menu.activate (Row::about, {});
    EXPECT_FALSE (menu.isVisible());
    EXPECT_TRUE (about.isVisible());
    EXPECT_EQ (about.updateStatus, "Update available");
    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (0, 0, 1001, 561));
    EXPECT_EQ (about.card, juce::Rectangle<float> (280, 146, 440, 268));
}

TEST_F (MainMenu, PresetFolderIsCreatedAndOpened)
{
    // Neither level of the path exists yet, so the parent has to be created as well; the random
    // name keeps concurrent runs apart.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("kirne-menu-" + juce::Uuid().toString())
                            .getChildFile ("User");
    menu.activate (Row::openPresetFolder, {}); // no folder: nothing
    EXPECT_TRUE (files.isEmpty());
    menu.presetFolder = folder;
    menu.activate (Row::openPresetFolder, {});
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (files, juce::StringArray ({ folder.getFullPathName() }));
    folder.getParentDirectory().deleteRecursively();
}

TEST_F (MainMenu, MouseAndKeys)
{
    int closed = 0;
    menu.onClosed = [&] { ++closed; };
    menu.open ({ 100, 38 }, host.getLocalBounds());
    menu.mouseDown (mouseAt (menu, menu.panel.getCentre()));
    EXPECT_TRUE (menu.isVisible());
    menu.mouseDown (mouseAt (menu, { 2, 2 }));
    EXPECT_FALSE (menu.isVisible());
    EXPECT_EQ (closed, 1);
    menu.mouseDown (mouseAt (menu, { 2, 2 })); // closing a hidden menu does nothing
    EXPECT_EQ (closed, 1);

    menu.open ({ 100, 38 }, host.getLocalBounds());
    // Rows act on release, not on press; the switch leaves the menu open for the Escape check
    // below.
    menu.mouseUp (mouseAt (menu, menu.rowBounds (2).getCentre()));
    EXPECT_TRUE (menu.reduceMotion);

    EXPECT_TRUE (menu.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (menu.isVisible());
    EXPECT_EQ (closed, 2);
    // Escape counts as handled even on a hidden menu, but onClosed does not run a second time. The
    // letter key is passed on.
    EXPECT_TRUE (menu.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closed, 2);
    EXPECT_FALSE (menu.keyPressed (juce::KeyPress ('a')));
}

TEST (PresetMenuRows, SettingsRows)
{
    using PRow = DravikPresetMenu::Row;
    const auto plain = DravikPresetMenu::settingsRows (false, {});
    ASSERT_EQ (plain.size(), 2u);
    EXPECT_EQ (plain[0].label, "SAVE AS");
    EXPECT_EQ (plain[0].commandId, 1001);
    EXPECT_TRUE (plain[0].enabled);
    EXPECT_EQ (plain[1].label, "DELETE");
    EXPECT_EQ (plain[1].commandId, 1002);
    EXPECT_FALSE (plain[1].enabled);

    // Extra rows get a separator, kind 2, put before them: 2 + 1 + 1 = 4 rows.
    const auto extra = DravikPresetMenu::settingsRows (true, { PRow { 0, "QUICKSTART", 120, true } });
    ASSERT_EQ (extra.size(), 4u);
    EXPECT_TRUE (extra[1].enabled);
    EXPECT_EQ (extra[2].kind, 2);
    EXPECT_FALSE (extra[2].enabled);
    EXPECT_EQ (extra[3].label, "QUICKSTART");

    // Here the extras bring their own separator, so none is added and the count is again 4.
    const auto separated = DravikPresetMenu::settingsRows (true, { PRow { 2, {}, 0, false }, PRow { 0, "X", 7, true } });
    ASSERT_EQ (separated.size(), 4u);
    EXPECT_EQ (separated[2].kind, 2);
    EXPECT_EQ (separated[3].label, "X");
}

namespace
{
class FamilyChromeBinding : public MenuFixture
{
protected:
    FamilyChromeBinding()
    {
        folder.createDirectory();
        settings.file = folder.getChildFile ("ui-settings.json");
    }

    ~FamilyChromeBinding() override { folder.deleteRecursively(); }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("kirne-chrome-" + juce::Uuid().toString()) };
    DravikUiSettings settings;
    DravikQuickstart quickstart { "KIRNE", juce::Colour (0xFFFFBE26u) };
};
} // namespace

TEST_F (FamilyChromeBinding, StoredFlagsReachTheMenuAndTheMotionState)
{
    // The file is written and read first; binding then carries the loaded values into the menu and
    // the motion state.
    ASSERT_TRUE (settings.file.replaceWithText ("{\"reduceMotion\": true, \"showHints\": false}"));
    settings.reload();
    bindFamilyChrome (settings, menu, &quickstart, nullptr);
    EXPECT_TRUE (menu.reduceMotion);
    EXPECT_FALSE (menu.showHints);
    EXPECT_TRUE (motion::detail::flag().load());
}

TEST_F (FamilyChromeBinding, ChangesAreStoredBeforeTheEarlierCallbacksRun)
{
    settings.reload();
    bool storedWhenCalled = false;
    bool seenStoredWhenCalled = false;
    // Reads the file through a new settings object, so it sees what is on disk and not a value
    // still held in memory.
    menu.onReduceMotion = [&] (bool) {
        DravikUiSettings fresh;
        fresh.file = settings.file;
        fresh.reload();
        storedWhenCalled = fresh.reduceMotion();
    };
    quickstart.onSeen = [&] {
        DravikUiSettings fresh;
        fresh.file = settings.file;
        fresh.reload();
        seenStoredWhenCalled = fresh.quickstartSeen();
    };
    bindFamilyChrome (settings, menu, &quickstart, nullptr);

    menu.open ({ 100, 38 }, host.getLocalBounds());
    menu.activate (Row::reduceMotion, {});
    EXPECT_TRUE (storedWhenCalled);
    // No callback was set for this switch, yet its change is stored as well, as the reread below
    // shows.
    menu.activate (Row::showHints, {});
    quickstart.onSeen();
    EXPECT_TRUE (seenStoredWhenCalled);

    DravikUiSettings reread;
    reread.file = settings.file;
    reread.reload();
    EXPECT_TRUE (reread.reduceMotion());
    EXPECT_FALSE (reread.showHints());
    EXPECT_TRUE (reread.quickstartSeen());
}

TEST_F (FamilyChromeBinding, ACallbackAssignedLaterStopsPersisting)
{
    settings.reload();
    bindFamilyChrome (settings, menu, &quickstart, nullptr);
    // The assignment replaces the function that stores the change. A callback therefore has to be
    // set before binding, which keeps it and calls it after storing. That no file exists also
    // shows that binding alone writes nothing.
    menu.onShowHints = [] (bool) {};
    menu.open ({ 100, 38 }, host.getLocalBounds());
    menu.activate (Row::showHints, {});
    EXPECT_FALSE (settings.file.existsAsFile());
}

namespace
{
// Paints without an offset, which fits because the menu covers the host from its origin; panel and
// row coordinates are then image coordinates.
juce::Image paintMenu (DravikMainMenu& menu, juce::Component& host)
{
    juce::Image image (juce::Image::ARGB, host.getWidth(), host.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF16171Au));
    menu.paint (g);
    return image;
}
} // namespace

TEST_F (MainMenu, PaintedPlateSwitchesAndCells)
{
    menu.minScale = 75;
    menu.maxScale = 200;
    menu.currentScale = 125;
    menu.open ({ 660, 38 }, host.getLocalBounds());
    menu.reduceMotion = true;
    menu.showHints = false;
    menu.mouseMove (mouseAt (menu, menu.rowBounds (7).getCentre())); // "Rescan library"
    const auto image = paintMenu (menu, host);
    kirne::test::saveScreenshot (image, "kit", "main-menu.png");

    const auto plate = menu.panel;
    EXPECT_TRUE (closeTo (image.getPixelAt (plate.getX() + 150, plate.getY() + 3), juce::Colour (0xFF17181Bu), 2));

    const auto motionRow = menu.rowBounds (2);
    const auto hintsRow = menu.rowBounds (3);
    EXPECT_TRUE (closeTo (image.getPixelAt (motionRow.getX() + 256, motionRow.getY() + 23), juce::Colour (0xFFFFBE26u), 2));
    EXPECT_TRUE (closeTo (image.getPixelAt (hintsRow.getX() + 278, hintsRow.getY() + 23), juce::Colour (0xFF333438u), 2));

    // The chosen cell is tinted with the accent; the hovered row lightly with white.
    const auto sizeRow = menu.rowBounds (1);
    const auto cells = menu.scaleCells();
    const auto chosen = cells[2];
    // Cell positions are relative to the row, so the row's origin is added. The bare plate has
    // slightly more blue than red (0x1B against 0x17), so red 20 above blue has to come from the
    // accent.
    const auto tint = image.getPixelAt (sizeRow.getX() + juce::roundToInt (chosen.x) + 3, sizeRow.getY() + 9);
    EXPECT_GT (tint.getRed(), tint.getBlue() + 20);
    const auto rescan = menu.rowBounds (7);
    // White at 4% lifts the plate by about 9 levels, well over the tolerance of 2, so a missing
    // hover would fail.
    const auto hoverPixel = image.getPixelAt (rescan.getX() + 10, rescan.getY() + 3);
    EXPECT_TRUE (closeTo (hoverPixel, juce::Colour (0xFF17181Bu).overlaidWith (juce::Colours::white.withAlpha (0.04f)), 2));
}

TEST (MenuButton, NameColoursAndBox)
{
    DravikMenuButton button;
    EXPECT_EQ (button.getName(), "Menu");
    EXPECT_EQ (button.getTooltip(), "Menu");
    button.setSize (26, 24);

    // Returns the last fully opaque pixel in scan order. Antialiased edges are passed over because
    // their alpha is lower, and if nothing opaque is drawn the result is transparent black, which
    // matches neither colour.
    auto inked = [&button] (bool highlighted) {
        juce::Image image (juce::Image::ARGB, 26, 24, true);
        juce::Graphics g (image);
        button.paintButton (g, highlighted, false);
        juce::Colour brightest;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 26; ++x)
                if (image.getPixelAt (x, y).getAlpha() == 255)
                    brightest = image.getPixelAt (x, y);
        return brightest;
    };
    EXPECT_EQ (inked (false).getARGB(), 0xFFA2A5AEu);
    EXPECT_EQ (inked (true).getARGB(), 0xFFECECEEu);

    juce::Image sheet (juce::Image::ARGB, 240, 128, true);
    {
        // The context is scaled by 4, so the origin of 30 moves the second button by 120 image
        // pixels; the scope ends the context before the image is saved.
        juce::Graphics g (sheet);
        g.addTransform (juce::AffineTransform::scale (4.0f));
        g.fillAll (juce::Colour (0xFF16171Au));
        button.paintButton (g, false, false);
        g.setOrigin (30, 0);
        button.paintButton (g, true, false);
    }
    kirne::test::saveScreenshot (sheet, "kit", "menu-button.png");
}
