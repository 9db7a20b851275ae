/*
 * Turns mouse, key and text field events into changes of the browser's state. Points go through
 * the shared geometry functions, and a list slot becomes a row by adding firstRow. A press is
 * tested against the plate, name entry, tabs, buttons, folders and rows in that order. Closing is
 * only requested through onClose; nothing here hides the panel.
 */
#include "BrowserPanel.h"

#include "BrowserGeometry.h"
#include "OverlayPassThrough.h"

namespace reso::ui
{
bool BrowserPanel::hitTest (int x, int y)
{
    return ! passesThroughOverlay ({ (float) x, (float) y }) && juce::Component::hitTest (x, y);
}

void BrowserPanel::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const int tab = browser::tabAt (p);
    const int button = browser::buttonAt (p);
    const int folder = folders.isEmpty() ? -1 : browser::folderAt (p, folders.size());
    const int slot = browser::slotAt (p);
    // Slots past the end of the list count as no row: with 3 rows and no scroll, slot 5 gives -1.
    const int row = slot >= 0 && firstRow + slot < (int) rows.size() ? firstRow + slot : -1;

    if (tab != hoveredTab || button != hoveredButton || folder != hoveredFolder || row != hoveredRow)
    {
        hoveredTab = tab;
        hoveredButton = button;
        hoveredFolder = folder;
        hoveredRow = row;
        repaint();
    }
    const bool any = tab >= 0 || button >= 0 || folder >= 0 || row >= 0;
    setMouseCursor (any ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void BrowserPanel::mouseExit (const juce::MouseEvent&)
{
    hoveredTab = hoveredButton = hoveredFolder = hoveredRow = -1;
    repaint();
}

void BrowserPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (! browser::onPlate (p))
    {
        if (onClose)
            onClose();
        return;
    }

    const int button = browser::buttonAt (p);
    // While a name is being typed, presses on the plate outside the buttons do nothing, so the tab
    // and folder cannot change. A button first cancels the entry and then acts as usual.
    if (naming)
    {
        if (button < 0)
            return;
        endNameEntry (false);
    }

    if (const int tab = browser::tabAt (p); tab >= 0)
    {
        // Pressing the tab already shown keeps its search and folder. The search goes first
        // because setBank() filters by it.
        if ((tab == 1) != userTab)
        {
            clearSearch();
            setBank (tab == 1);
        }
        return;
    }

    if (button >= 0)
    {
        // Only for drawing: the action runs on the press, and mouseUp() just removes the
        // highlight.
        pressedButton = button;
        repaint();
        if (button == 0)
            doSave();
        else if (button == 1)
            startNameEntry();
        else if (button == 2)
            say (processor.setCurrentAsDefault() ? "DEFAULT SET" : "COULD NOT SET DEFAULT");
        else
            launchImport();
        return;
    }

    if (const int folder = folders.isEmpty() ? -1 : browser::folderAt (p, folders.size()); folder >= 0)
    {
        selectedFolder = folder;
        // A remaining search would override the chosen folder in rebuildRows().
        clearSearch();
        firstRow = 0;
        rebuildRows();
        repaint();
        return;
    }

    if (const int slot = browser::slotAt (p); slot >= 0 && firstRow + slot < (int) rows.size())
    {
        processor.loadPreset (rows[(size_t) (firstRow + slot)].index);
        if (onChanged)
            onChanged();
        repaint();
    }
}

void BrowserPanel::mouseUp (const juce::MouseEvent&)
{
    if (pressedButton < 0)
        return;
    pressedButton = -1;
    repaint();
}

void BrowserPanel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Moves one row per wheel event, whatever the size of the delta.
    const int next = juce::jlimit (0, lastFirstRow(), firstRow + (wheel.deltaY > 0.0f ? -1 : 1));
    if (next == firstRow)
        return;
    firstRow = next;
    repaint();
}

bool BrowserPanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    const bool up = key == juce::KeyPress::upKey;
    if (! up && key != juce::KeyPress::downKey)
        return false;
    // The arrow key counts as handled even when there is nothing to load.
    if (rows.empty())
        return true;

    const int current = currentRow();
    // When the current preset is not listed, either arrow loads the first row.
    const int row = current < 0 ? 0 : juce::jlimit (0, (int) rows.size() - 1, current + (up ? -1 : 1));
    processor.loadPreset (rows[(size_t) row].index);
    // Scrolls just far enough to show the row: with firstRow 0, row 10 gives firstRow 1.
    if (row < firstRow)
        firstRow = row;
    else if (row >= firstRow + visibleRows)
        firstRow = row - (visibleRows - 1);
    if (onChanged)
        onChanged();
    repaint();
    return true;
}

void BrowserPanel::textEditorTextChanged (juce::TextEditor&)
{
    firstRow = 0;
    rebuildRows();
    repaint();
}

void BrowserPanel::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (naming)
        endNameEntry (true);
}

// Escape undoes one thing at a time: the name entry, then the search, then the panel. The search
// is cleared with a notification, so textEditorTextChanged() rebuilds the rows.
void BrowserPanel::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (naming)
        endNameEntry (false);
    else if (search.getText().isNotEmpty())
        search.setText ({}, true);
    else if (onClose)
        onClose();
}

void BrowserPanel::textEditorFocusLost (juce::TextEditor&)
{
    // The plate is drawn according to the field's focus, which has just changed.
    repaint();
}
} // namespace reso::ui
