#pragma once

#include "KeptTextEditor.h"
#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace reso::ui
{
// The preset browser over the canvas: FACTORY and USER tabs, a folder column, a
// search field that doubles as the name field for SAVE AS, and SAVE, SAVE AS,
// SET DEFAULT and IMPORT. Short status texts report each outcome.
class BrowserPanel : public juce::Component, public juce::TextEditor::Listener
{
public:
    struct Row
    {
        int index = 0; // in the bank's entries
        juce::String name;
    };

    // The plate draws the field's box; the field draws only its text.
    class PlainLAF : public juce::LookAndFeel_V4
    {
    public:
        void fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&) override {}
        void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}
    };

    static constexpr int visibleRows = 10;
    static constexpr int statusMs = 2600;

    explicit BrowserPanel (ViziVidudodiv& processor);
    ~BrowserPanel() override;

    void open();
    void beginSaveAs();
    void setBank (bool user);
    void rebuildRows();
    void say (const juce::String& text);
    void startNameEntry();
    void endNameEntry (bool commit);
    void doSave();
    void doSaveAs (const juce::String& name);
    void doImport (const juce::File& file);

    // Presses on the strip's preset name and settings control and on the help and
    // menu buttons fall through to them: their own actions close this panel.
    bool hitTest (int x, int y) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    std::function<void()> onClose;
    std::function<void()> onChanged;
    ViziVidudodiv& processor;
    PlainLAF plainLook;
    dravik::ui::KeptTextEditor search;
    bool naming = false;
    bool userTab = false;
    juce::StringArray folders;
    int selectedFolder = 0;
    int firstRow = 0;
    int hoveredRow = -1;
    int hoveredFolder = -1;
    int hoveredTab = -1;
    int hoveredButton = -1;
    int pressedButton = -1;
    std::vector<Row> rows;
    juce::String status;
    std::unique_ptr<juce::FileChooser> chooser;

private:
    int lastFirstRow() const;
    int currentRow() const;
    void clearSearch();
    void launchImport();

    JUCE_DECLARE_WEAK_REFERENCEABLE (BrowserPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserPanel)
};
} // namespace reso::ui
