/*
 * Lays out a scrolling list of rows on a plate and turns mouse and key input into setting changes
 * and callbacks. open() comes first: it takes the host area, has rebuild() fill the rows from the
 * public fields, and sizes the plate. Painting, hovering and clicking then share rowBounds(),
 * which applies the scroll offset, so what is drawn and what is hit agree. A click goes from
 * mouseUp() through rowAt() to activate(), where the two switches leave the menu open and the
 * other actions close it first.
 */
#include "DravikMainMenu.h"

#include "DravikAboutWindow.h"
#include "Fonts.h"
#include "MakerSite.h"
#include "Motion.h"
#include "OpenLink.h"

#include <cmath>

namespace dravik::ui
{
namespace
{
const juce::String dot = juce::String::fromUTF8 (" \xc2\xb7 ");

constexpr int kRowWidth = 298;
// Right edge of the size cells in row coordinates; the frame painted around them adds one pixel
// and ends at 282, level with the switches.
constexpr int kCellsEnd = 281;

bool isInert (DravikMainMenu::Row kind)
{
    return kind == DravikMainMenu::Row::separator || kind == DravikMainMenu::Row::section;
}
} // namespace

DravikMainMenu::DravikMainMenu (DravikProductInfo productInfo)
    : info (std::move (productInfo))
{
    setWantsKeyboardFocus (true);
    setVisible (false);
}

DravikMainMenu::~DravikMainMenu() = default;

// Rows hold finished text, so a new count, version or updateStatus shows only after this runs
// again; open() calls it each time.
void DravikMainMenu::rebuild()
{
    const auto v = "v" + info.version;
    auto about = v;

    // An empty part drops out together with its dot: version 1.2.0 with build 45 and no format
    // gives "v1.2.0 · build 45 · x86_64".
    if (info.build.isNotEmpty())
        about << dot << "build " << info.build;

    if (info.format.isNotEmpty())
        about << dot << info.format;

    about << dot << "x86_64";

    // The heights match the offsets in paintRow(): 33 for a plain title, 47 for a title with a
    // subtitle. With the padding the list comes to 576.
    items = {
        { Row::section, 30, "VIEW", {} },
        { Row::uiSize, 40, "UI size", {} },
        { Row::reduceMotion, 47, "Reduce motion", "Stops animations" + dot + "lowers CPU / GPU" },
        { Row::showHints, 47, "Show hints", "Explains each control in the status bar" },
        { Row::separator, 1, {}, {} },
        { Row::section, 30, "PRESETS", {} },
        { Row::openPresetFolder, 33, "Open preset folder", {} },
        { Row::rescan, 47, "Rescan library", juce::String (factoryCount) + " factory" + dot + juce::String (userCount) + " user" },
        { Row::separator, 1, {}, {} },
        { Row::section, 30, "HELP", {} },
        { Row::userManual, 33, "User manual", {} },
        { Row::askZindle, 47, "Ask Zindle", "Your mixing assistant" },
        { Row::whatsNew, 47, juce::String::fromUTF8 ("What\xe2\x80\x99s new"), v + " notes" },
        { Row::contactSupport, 33, "Contact support", {} },
        { Row::separator, 1, {}, {} },
        { Row::checkForUpdates, 47, "Check for updates", updateStatus + dot + v },
        { Row::separator, 1, {}, {} },
        { Row::about, 47, "About " + info.name.toUpperCase(), about },
    };
    repaint();
}

int DravikMainMenu::contentHeight() const
{
    auto total = 14;

    for (const auto& item : items)
        total += item.height;

    return total;
}

void DravikMainMenu::open (juce::Point<int> anchor, juce::Rectangle<int> host)
{
    hostBounds = host;
    setBounds (host);
    rebuild();

    const auto H = getHeight();
    const auto W = getWidth();
    const auto total = contentHeight();
    const auto relY = anchor.y - host.getY();

    // In a 600 px host with the anchor at 40, the 576 px list gets 552 px and scrolls over the
    // other 24.
    auto height = juce::jmin (H - 8 - relY, total);
    auto top = relY;

    // Too little room below the anchor: the plate rises to end 8 px above the bottom.
    if (height < 240)
    {
        // With the anchor at 400 only 192 px would be left, so the plate takes its full 576 and
        // starts at 600 - 8 - 576 = 16.
        height = juce::jmin (H - 16, total);
        top = H - 8 - height;
    }

    const auto width = juce::jmin (juce::jmax (W - 16, 0), 300);
    height = juce::jmin (juce::jmax (H - 16, 0), height);
    // Keeps 8 px free on the right: in an 800 px host x stops at 784 - 292 = 492, and 492 + 300 =
    // 792. The next line gives the left margin priority.
    auto x = juce::jmin (anchor.x - host.getX(), juce::jmax (W - 16, 300) - 292);
    x = juce::jmax (x, 8);
    auto y = juce::jmin (top, 8 + juce::jmax (H - 16 - height, 0));
    y = juce::jmax (y, 8);

    panel = { x, y, width, height };
    scroll = 0;
    hovered = -1;
    // Shown before it asks for focus, because JUCE focuses only a component that is showing, and
    // Escape depends on that focus.
    setVisible (true);
    toFront (true);
    grabKeyboardFocus();
    repaint();
}

void DravikMainMenu::close()
{
    if (! isVisible())
        return;

    setVisible (false);

    // Calls a copy, so the callback may replace onClosed while it runs. It must not delete the
    // menu: activate() and chooseScale() read more members after close() returns.
    if (auto closed = onClosed)
        closed();
}

void DravikMainMenu::chooseScale (int scale)
{
    // Stored before close(), so onClosed already sees the new scale; onScale comes last, with the
    // menu hidden.
    currentScale = scale;
    close();

    if (onScale)
        onScale (scale);
}

// This product binds no window-size controller, so there is nothing to fit.
void DravikMainMenu::fitRememberedToRange()
{
}

juce::Rectangle<int> DravikMainMenu::innerArea() const
{
    return { panel.getX() + 1, panel.getY() + 1, juce::jmax (panel.getWidth() - 2, 0), juce::jmax (panel.getHeight() - 2, 0) };
}

juce::Rectangle<int> DravikMainMenu::rowBounds (int index) const
{
    // The 7 px are the upper half of the 14 in contentHeight(). The index must be valid for items.
    auto top = panel.getY() - scroll + 7;

    for (int i = 0; i < index; ++i)
        top += items[static_cast<size_t> (i)].height;

    return { panel.getX() + 1, top, kRowWidth, items[static_cast<size_t> (index)].height };
}

int DravikMainMenu::rowAt (juce::Point<int> p) const
{
    if (! panel.contains (p) || panel.getWidth() < 3)
        return -1;

    const auto inner = innerArea();

    for (int i = 0; i < static_cast<int> (items.size()); ++i)
    {
        const auto row = rowBounds (i);
        // A row scrolled fully out of the inner area can't be hit; paint() skips rows by the same
        // test.
        const bool overlaps = juce::jmax (row.getY(), inner.getY()) < juce::jmin (row.getBottom(), inner.getBottom());

        if (overlaps && row.contains (p))
            return i;
    }

    return -1;
}

std::vector<int> DravikMainMenu::shownScales() const
{
    std::vector<int> scales;

    for (auto s : { 75, 100, 125, 150, 200 })
        if (s >= minScale && s <= maxScale)
            scales.push_back (s);

    // A range that misses the presets still offers its ends: 80 to 90 gives both, 90 to 90 gives
    // one cell. So the list is never empty, which callers using front() need.
    if (scales.empty())
    {
        scales.push_back (minScale);

        if (maxScale != minScale)
            scales.push_back (maxScale);
    }

    return scales;
}

// Ties go to the smaller scale: the list is ascending and only a strictly nearer one replaces it.
int DravikMainMenu::nearestShownScale() const
{
    const auto scales = shownScales();
    auto chosen = scales.front();

    // A current scale of 110 lies 10 from 100 and 15 from 125, so 100 is chosen; 175 is a tie and
    // gives 150.
    for (auto s : scales)
        if (std::abs (s - currentScale) < std::abs (chosen - currentScale))
            chosen = s;

    return chosen;
}

std::vector<DravikMainMenu::Cell> DravikMainMenu::scaleCells() const
{
    const auto scales = shownScales();
    const auto chosen = nearestShownScale();

    // Has to be the font paintRow() uses for the numbers, or the measured widths won't fit them.
    const auto font = font::figma (1, 9.0f, 0.0f);
    std::vector<Cell> cells;
    auto total = 0.0f;

    for (auto s : scales)
    {
        const bool isChosen = s == chosen;
        const auto width = std::ceil (font.getStringWidthFloat (juce::String (s))) + 12.0f + (isChosen ? 2.0f : 0.0f);
        cells.push_back ({ s, 0.0f, 7.0f, width, isChosen ? 24.0f : 22.0f });
        total += width;
    }

    // Right alignment needs the total first, hence the second pass: cells 130 px wide together
    // start at 281 - 130 = 151.
    auto x = static_cast<float> (kCellsEnd) - total;

    for (auto& cell : cells)
    {
        cell.x = x;
        x += cell.width;
    }

    return cells;
}

void DravikMainMenu::activate (Row kind, juce::Point<int> at)
{
    const auto& opener = family::detail::opener;

    switch (kind)
    {
        case Row::separator:
        case Row::section:
            return;

        case Row::uiSize:
            // The point is relative to the row, like the cells. The target reaches 4 px above and
            // below a cell, and a click beside the cells leaves the menu open.
            for (const auto& cell : scaleCells())
                if (juce::Rectangle<float> (cell.x, cell.y - 4.0f, cell.width, cell.height + 8.0f).contains (at.toFloat()))
                    return chooseScale (cell.scale);
            return;

        case Row::reduceMotion:
            reduceMotion = ! reduceMotion;
            motion::setReduced (reduceMotion);

            if (onReduceMotion)
                onReduceMotion (reduceMotion);

            repaint (panel);
            return;

        case Row::showHints:
            showHints = ! showHints;

            if (onShowHints)
                onShowHints (showHints);

            repaint (panel);
            return;

        case Row::openPresetFolder:
            close();

            // An owner's callback replaces the built-in action. Without one, the folder must be
            // set and is created if absent; if that fails, nothing opens.
            if (onOpenPresetFolder)
                onOpenPresetFolder();
            else if (presetFolder != juce::File() && presetFolder.createDirectory() && opener.openFile)
                opener.openFile (presetFolder);

            return;

        case Row::rescan:
            close();

            if (onRescan)
                onRescan();

            return;

        case Row::userManual:
            close();
            family::openLink (info.links.productPage);
            return;

        case Row::askZindle:
            close();
            askzindle::open (contextProvider ? contextProvider() : AskZindleContext {},
                             { "dravik-zindle", "vavadevur", family::siteAddress() + "/zindle" });
            return;

        case Row::whatsNew:
            close();

            if (onWhatsNew)
                onWhatsNew();
            else
                family::openLink (info.links.notesPage);

            return;

        case Row::contactSupport:
            close();
            family::openLink (info.links.support);
            return;

        case Row::checkForUpdates:
            close();

            if (onCheckForUpdates)
                onCheckForUpdates();

            return;

        case Row::about:
            close();

            if (onAbout)
            {
                onAbout();
            }
            else if (aboutWindow != nullptr)
            {
                aboutWindow->updateStatus = updateStatus;
                aboutWindow->repaint();
                aboutWindow->setBounds (hostBounds);
                // The size is read after setBounds(), so the card is centred in the new area: 1000
                // by 700 puts it at 280, 216.
                const auto w = aboutWindow->getWidth();
                const auto h = aboutWindow->getHeight();
                aboutWindow->card = { static_cast<float> ((w - 440) / 2), static_cast<float> ((h - 268) / 2), 440.0f, 268.0f };
                aboutWindow->setVisible (true);
                aboutWindow->toFront (true);
                aboutWindow->grabKeyboardFocus();
                aboutWindow->repaint();
            }

            return;
    }
}

void DravikMainMenu::mouseMove (const juce::MouseEvent& e)
{
    const auto index = rowAt (e.getPosition());
    const bool actionable = index >= 0 && ! isInert (items[static_cast<size_t> (index)].kind);
    setMouseCursor (actionable ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    lastMouse = e.getPosition();

    // The UI-size row tints the cell under the pointer, so it repaints as the pointer moves.
    if (index != hovered || (actionable && items[static_cast<size_t> (index)].kind == Row::uiSize))
    {
        hovered = index;
        repaint (panel);
    }
}

void DravikMainMenu::mouseExit (const juce::MouseEvent&)
{
    if (hovered >= 0)
    {
        hovered = -1;
        repaint (panel);
    }
}

void DravikMainMenu::mouseDown (const juce::MouseEvent& e)
{
    if (! panel.contains (e.getPosition()))
        close();
}

void DravikMainMenu::mouseUp (const juce::MouseEvent& e)
{
    // A press outside the plate has closed the menu before its release arrives, hence the
    // visibility test. The row under the release is the one activated, even if the press was on
    // another.
    if (! isVisible() || ! panel.contains (e.getPosition()))
        return;

    const auto index = rowAt (e.getPosition());

    if (index >= 0)
        activate (items[static_cast<size_t> (index)].kind, e.getPosition() - rowBounds (index).getPosition());
}

void DravikMainMenu::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto total = contentHeight();

    // A list that fits can't scroll; past this test the upper limit below is above zero, as
    // jlimit() needs.
    if (panel.getHeight() >= total)
        return;

    // A deltaY of 0.25 moves the view 30 px back towards the first row.
    scroll = juce::jlimit (0, total - panel.getHeight(), scroll - juce::roundToInt (wheel.deltaY * 120.0f));
    repaint (panel);
}

bool DravikMainMenu::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}
} // namespace dravik::ui
