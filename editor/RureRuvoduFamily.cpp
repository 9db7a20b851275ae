/*
 * Sets up the menu, about window, quickstart card, value entry and intro around the canvas and
 * answers their callbacks. wireFamily makes the connections; after that the two corner buttons,
 * the menu's callbacks and layoutFamily drive them. Both buttons call closeOverlays before they
 * open anything, and a scale picked in the menu becomes a new editor width. The card can also open
 * unasked through firstRunRule, which weighs the intro's progress, the bypass parameter and the
 * stored seen flags.
 */
#include "RureRuvodu.h"

#include "FamilyChrome.h"
#include "OpeningWidth.h"
#include "Paint.h"
#include "QuickstartLines.h"
#include "VavadeVur.h"
#include "WindowSizing.h"

#include <algorithm>

namespace reso
{
// Dereferences content, rail, lowProtect and view, so all four must have been created before this
// runs.
void RureRuvodu::wireFamily()
{
    content->addAndMakeVisible (helpButton);
    helpButton.setBounds (936, 8, 26, 24);
    content->addAndMakeVisible (menuButton);
    menuButton.setBounds (964, 8, 26, 24);
    helpButton.onClick = [this]
    {
        closeOverlays();
        showQuickstart();
    };
    menuButton.onClick = [this] { menuButtonClicked(); };

    menu.aboutWindow = &about;
    menu.presetFolder = processor.presetBank.userDir();
    menu.onRescan = [this]
    {
        processor.presetBank.rescan();
        refreshFamilyMenu();
    };
    menu.onCheckForUpdates = [] { dravik::ui::openVavadeVur(); };
    menu.minScale = 75;
    menu.maxScale = 200;
    menu.onScale = [this] (int percent) { applyScale (percent); };

    juce::StringArray lines;
    for (const auto* line : chrome::kQuickstartLines)
        lines.add (line);
    quickstart.body = lines.joinIntoString ("\n");
    quickstart.repaint();

    // Comes before the settings are handed to bindFamilyChrome, so a width carried over from the
    // old file is already in them.
    migrateLegacyWidth();
    dravik::ui::bindFamilyChrome (settings, menu, &quickstart, nullptr);

    // addChildComponent leaves these hidden until they are opened. They are children of the
    // editor, not of content, so their bounds are in editor pixels rather than canvas units.
    addChildComponent (about);
    addChildComponent (menu);
    addChildComponent (quickstart);
    addChildComponent (valueEntry);
    rail->valueEntry = &valueEntry;
    lowProtect->valueEntry = &valueEntry;
    view->valueEntry = &valueEntry;

    introLayers.veil = juce::FillType (chrome::col (0x16171A, 1.0f));
    introLayers.panels.add ({ { 12.0f, 48.0f, 700.0f, 500.0f }, 0.0f });
    introLayers.panels.add ({ { 724.0f, 48.0f, 264.0f, 500.0f }, 0.0f });
    intro.attach (*this, [this] { return processor.apvts.getParameter ("bypass")->getValue() > 0.5f; });
    content->paintOver = [this] (juce::Graphics& g)
    {
        dravik::ui::intro::Frame frame;
        if (intro.current (frame, introLayers.panels.size(), 0))
            dravik::ui::DravikIntro::paintVeils (g, frame, introLayers);
    };
}

void RureRuvodu::migrateLegacyWidth()
{
    // A width already in the settings wins; the old file counts only while uiWidth is below 1.
    if (settings.uiWidth() >= 1 || ! processor.presetBank.fileInRoot ("window.size").existsAsFile())
        return;

    const int width = storedClosedWidth (processor.presetBank);
    if (width >= sizing::minWidth && width <= sizing::maxWidth)
        settings.set ("uiWidth", width);
}

void RureRuvodu::refreshFamilyMenu()
{
    const auto& entries = processor.presetBank.entries;
    const auto factory = std::count_if (entries.begin(), entries.end(), [] (const auto& e) { return e.factory; });
    menu.factoryCount = (int) factory;
    menu.userCount = (int) entries.size() - (int) factory;
    menu.rebuild();
    menu.currentScale = sizing::scalePercent (shownCanvasWidth());
    menu.repaint();
}

void RureRuvodu::hideMenu()
{
    if (! menu.isVisible())
        return;

    // The early return above makes onClosed run once per closing, however many paths call this.
    menu.setVisible (false);
    if (menu.onClosed)
        menu.onClosed();
}

void RureRuvodu::showQuickstart()
{
    hideMenu();
    quickstart.open (getLocalBounds(), std::nullopt);
    quickstart.toFront (false);
}

void RureRuvodu::menuButtonClicked()
{
    if (menu.isVisible())
    {
        hideMenu();
        return;
    }

    closeOverlays();
    refreshFamilyMenu();
    // The button's bounds are in canvas units, while the menu lives in the editor, so they are
    // converted before the menu is placed 6 pixels below.
    const auto button = getLocalArea (content.get(), menuButton.getBounds());
    menu.open ({ button.getX(), button.getBottom() + 6 }, getLocalBounds());
}

void RureRuvodu::applyScale (int percent)
{
    // 100 percent is the 1000-wide canvas, so 125 asks for 1250. A wish under the minimum is
    // raised to it; a larger one is cut to what the screen allows.
    const int wanted = percent * 10;
    const int width = wanted < sizing::minWidth ? sizing::minWidth : std::min (wanted, fitMaxWidth());
    setSize (width, sizing::heightFor (width));
}

// The card opens by itself once per editor, after the intro has played and
// while bypass is off, unless it was seen before.
void RureRuvodu::firstRunRule()
{
    if (quickstartTried || ! intro.started)
        return;

    const double now = intro.clock ? intro.clock() : juce::Time::getMillisecondCounterHiRes() / 1000.0;
    double p = intro.progress;

    if (intro.direction != 0)
    {
        // While the intro runs, progress is its starting point plus the seconds elapsed, signed by
        // direction: from 0, forwards, 0.5 s later gives 0.5. Only 1.25 or more counts as played.
        p = intro.progress + (now - intro.startTime) * intro.direction;
        if (p < 0.0)
            return;
    }

    p = std::min (p, 1.25);

    if (p < 1.25 || processor.apvts.getParameter ("bypass")->getValue() > 0.5f)
        return;

    // Set only once the intro is over and bypass is off, so earlier calls leave the chance open
    // for a later one.
    quickstartTried = true;
    const bool seen = settings.quickstartSeen() || oldQuickstartSeen();
    quickstart.openIfFirstRun (seen, getLocalBounds());
}

void RureRuvodu::layoutFamily()
{
    hideMenu();

    if (about.isVisible())
        about.setBounds (getLocalBounds());

    if (quickstart.isVisible())
        quickstart.open (getLocalBounds(), std::nullopt);

    valueEntry.close (false);
}
} // namespace reso
