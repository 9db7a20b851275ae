/*
 * Holds the preset browser's state, carries out its saves and imports, and draws it. setBank()
 * picks the tab and its folders, rebuildRows() derives the list from them and the search text, and
 * paint() copies the result into a menu model. Rows store indices into the processor's bank, so
 * they must be rebuilt after its entries change. One text field serves both searching and naming,
 * and `naming` tells which.
 */
#include "BrowserPanel.h"

#include "BrowserGeometry.h"
#include "Fonts.h"
#include "Paint.h"
#include "PresetMenu.h"
#include "Text.h"
#include "TopStrip.h"

namespace reso::ui
{
namespace
{
// Drops the part before the first separator: "A / B" gives "B", and a label without one comes back
// whole.
juce::String namePart (const juce::String& label)
{
    return label.contains (" / ") ? label.fromFirstOccurrenceOf (" / ", false, false) : label;
}
} // namespace

BrowserPanel::BrowserPanel (ViziVidudodiv& p) : processor (p)
{
    setTitle ("Preset browser");
    setWantsKeyboardFocus (true);
    setBounds (0, 0, 1000, 560);

    search.setFont (dravik::ui::font::make (0, 0, 14.52f, 0.12121212f));
    search.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    search.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    search.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    search.setColour (juce::TextEditor::textColourId, chrome::col (0xEDE9E1, 1.0f));
    search.setColour (juce::TextEditor::highlightedTextColourId, chrome::col (0xEDE9E1, 1.0f));
    search.setColour (juce::TextEditor::highlightColourId, chrome::col (0xFFBE26, 0.35f));
    search.setColour (juce::CaretComponent::caretColourId, chrome::col (0xFFBE26, 1.0f));
    search.setLookAndFeel (&plainLook);
    search.setIndents (0, 0);
    search.setJustification (juce::Justification::centredLeft); // level with the plate's placeholder
    search.setBorder ({});
    search.setPopupMenuEnabled (false);
    // Names typed here have at most 40 characters and no slash, so they cannot contain the
    // separator that namePart() cuts at.
    search.setInputRestrictions (40, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 _.+&()#");
    search.setTitle ("Search presets");
    search.setBounds (464, 49, 276, 22);
    search.addListener (this);
    addAndMakeVisible (search);

    setVisible (false);
}

BrowserPanel::~BrowserPanel()
{
    search.removeListener (this);
    // The look is a member of this panel, so the field lets go of it before either is destroyed.
    search.setLookAndFeel (nullptr);
    chooser.reset();
}

// Shows one tab from its first folder and first row. The search text stays and still filters the
// new rows, so callers that want the whole folder clear it first.
void BrowserPanel::setBank (bool user)
{
    userTab = user;
    folders.clear();
    if (user)
        folders.add (PresetBank::userFolder());
    else
    {
        folders.add ("ALL");
        folders.addArray (PresetBank::factoryFolders());
    }
    selectedFolder = 0;
    firstRow = 0;
    rebuildRows();
    repaint();
}

// Leaves visibility alone, so the caller has to show the panel, and do so first if the search
// field is to take the keyboard focus.
void BrowserPanel::open()
{
    auto& bank = processor.presetBank;
    bank.rescan();
    // Asked for after the rescan, because the index points into the entries that the rescan may
    // change.
    const int i = processor.currentPresetIndex();
    if (i < 0)
        setBank (false);
    else
    {
        const auto& entry = bank.entries[(size_t) i];
        setBank (! entry.factory);
        // A folder that is not in the list gives -1, which becomes 0, the "ALL" folder.
        if (entry.factory)
            selectedFolder = juce::jmax (0, folders.indexOf (entry.folder));
    }
    // setBank() has already built rows with the old name mode and search text, so both are reset
    // here and the rows built again.
    naming = false;
    clearSearch();
    status.clear();
    rebuildRows();

    const int p = currentRow();
    // Puts the current preset on the fifth visible row where the list allows it: with 30 rows, row
    // 12 gives firstRow 8 and row 2 gives 0.
    if (p >= 0)
        firstRow = juce::jlimit (0, lastFirstRow(), p - 4);
    repaint();
    search.grabKeyboardFocus();
}

void BrowserPanel::beginSaveAs()
{
    open();
    startNameEntry();
}

void BrowserPanel::rebuildRows()
{
    // While naming, the field holds a name, which must not filter the list.
    const auto filter = naming ? juce::String() : search.getText().trim();
    const auto folder = folders.isEmpty() ? juce::String() : folders[juce::jlimit (0, folders.size() - 1, selectedFolder)];

    rows.clear();
    const auto& entries = processor.presetBank.entries;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries[i];
        // Equal flags mean the wrong tab: a factory entry on USER, or a user entry on FACTORY.
        if (e.factory == userTab)
            continue;
        // A search covers every folder of the tab and matches preset or folder names in either
        // case; the selected folder counts only when the filter is empty.
        const bool listed = filter.isNotEmpty()
                                ? e.name.containsIgnoreCase (filter) || e.folder.containsIgnoreCase (filter)
                                : userTab || folder == "ALL" || e.folder == folder;
        if (listed)
            rows.push_back ({ (int) i, e.name });
    }
    // The list may have become shorter than the scroll position: 12 rows allow a firstRow of 2 at
    // most.
    firstRow = juce::jlimit (0, lastFirstRow(), firstRow);
}

void BrowserPanel::say (const juce::String& text)
{
    status = text;
    repaint();
    // The panel can be deleted before the delay ends, so the callback holds only a weak reference.
    juce::Timer::callAfterDelay (statusMs, [weak = juce::WeakReference<BrowserPanel> (this)] {
        if (auto* panel = weak.get())
        {
            panel->status.clear();
            panel->repaint();
        }
    });
}

void BrowserPanel::startNameEntry()
{
    // Set before setBank(), whose rebuild would otherwise filter by the old search text.
    naming = true;
    setBank (true);
    juce::String name;
    // A user preset offers its own name for editing. Passing false sends no change callback, so
    // the list is not rebuilt for this text.
    search.setText (processor.isUsingUserPreset (&name) ? namePart (processor.presetLabel()) : juce::String ("NEW PRESET"),
                    false);
    search.selectAll();
    search.grabKeyboardFocus();
    status = "NAME IT, ENTER TO SAVE";
    rebuildRows();
    repaint();
}

void BrowserPanel::endNameEntry (bool commit)
{
    if (! naming)
        return;
    // Read before clearSearch() empties the field. The status is also cleared before doSaveAs(),
    // which would otherwise lose its result message.
    const auto text = search.getText();
    naming = false;
    status.clear();
    clearSearch();
    if (commit && text.trim().isNotEmpty())
        doSaveAs (text);
    rebuildRows();
    repaint();
}

// Saves under the name of the user preset in use; when there is none, it asks for a name and the
// save happens in endNameEntry().
void BrowserPanel::doSave()
{
    juce::String name;
    if (! processor.isUsingUserPreset (&name))
    {
        startNameEntry();
        return;
    }
    say (processor.saveCurrentAsUser (name, true) ? "SAVED " + name : juce::String ("COULD NOT SAVE"));
    rebuildRows();
    if (onChanged)
        onChanged();
}

void BrowserPanel::doSaveAs (const juce::String& name)
{
    if (! processor.saveCurrentAsUser (name, false))
    {
        say ("COULD NOT SAVE");
        return;
    }
    // The name comes from the processor's label after the save, not from the typed text.
    say ("SAVED " + namePart (processor.presetLabel()));
    setBank (true);
    if (onChanged)
        onChanged();
}

void BrowserPanel::doImport (const juce::File& file)
{
    const int i = processor.presetBank.importFile (file);
    if (i < 0)
    {
        say ("NOT A KIRNE PRESET");
        return;
    }
    // A copy, so the later message does not depend on the entries staying unchanged during the
    // load.
    const auto name = processor.presetBank.entries[(size_t) i].name;
    processor.loadPreset (i);
    setBank (true);
    say ("IMPORTED " + name);
    if (onChanged)
        onChanged();
}

void BrowserPanel::launchImport()
{
    // The dialog runs asynchronously, so the chooser is a member and outlives this call. The panel
    // may be gone when the callback runs, and a cancelled dialog gives an empty file that fails
    // existsAsFile().
    chooser = std::make_unique<juce::FileChooser> ("Import a Dravik KIRNE preset", juce::File(), "*.kirnepreset", true);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [weak = juce::WeakReference<BrowserPanel> (this)] (const juce::FileChooser& fc) {
                              auto* panel = weak.get();
                              const auto file = fc.getResult();
                              if (panel != nullptr && file.existsAsFile())
                                  panel->doImport (file);
                          });
}

int BrowserPanel::lastFirstRow() const
{
    return juce::jmax (0, (int) rows.size() - visibleRows);
}

// Returns -1 also when the current preset is in the other tab or filtered out, so a result of -1
// does not mean that no preset is loaded.
int BrowserPanel::currentRow() const
{
    const int current = processor.currentPresetIndex();
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].index == current)
            return (int) r;
    return -1;
}

void BrowserPanel::clearSearch()
{
    // Sends no change callback, so the callers rebuild the rows themselves.
    search.setText ({}, false);
}

void BrowserPanel::paint (juce::Graphics& g)
{
    chrome::MenuModel model;
    model.tab = userTab ? "USER" : "FACTORY";
    for (const auto& f : folders)
        model.folders.push_back (f.toStdString());
    model.selectedFolder = selectedFolder;
    model.hoverFolder = hoveredFolder;
    for (const auto& row : rows)
        model.presets.push_back (row.name.toStdString());
    model.selectedPreset = currentRow();
    model.hoverPreset = hoveredRow;
    model.scrollRow = firstRow;
    model.search = search.getText().toStdString();
    model.searchFocus = search.hasKeyboardFocus (true);
    if (rows.empty())
        model.status = userTab && search.getText().isEmpty() ? "NO USER PRESETS YET" : "NO PRESETS";
    model.maskList = true;
    model.hoverTab = hoveredTab;
    model.hoverButton = hoveredButton;
    model.pressedButton = pressedButton;

    chrome::Face face;
    face.group = "root";
    chrome::presetMenu (face, model, 240.0f, 38.0f);
    // The search field is a child that paints its own text over the plate, so this item's text is
    // emptied before drawing.
    for (auto& item : face.items)
        if (item.name == "arama yazi")
            item.text.clear();
    chrome::paintFace (g, face, 0, face.items.size());

    if (status.isNotEmpty())
        chrome::drawFigmaText (g, 744.0f, 91.0f, status, 9.0f, 12.0f, 'R', 0xFFBE26, 1.0f, nullptr, false);
}
} // namespace reso::ui
