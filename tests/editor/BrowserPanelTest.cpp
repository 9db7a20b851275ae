/*
 * Drives a preset browser panel with hand-built mouse, key and text events, then checks its rows,
 * status text and flags, and which preset the processor ends up with. No editor surrounds the
 * panel: events go straight to its handlers, and two counters take the place of an owner behind
 * its close and change callbacks. The fixture supplies a new processor and temporary home for each
 * test, so presets saved or imported in one test are absent from the next. Mouse positions are
 * pixels in the panel's own coordinates, so they depend on its layout.
 */
#include "BrowserPanel.h"
#include "EditorFixture.h"
#include "Screenshot.h"

namespace
{
class Browser : public kirne::test::EditorFixture
{
protected:
    void SetUp() override
    {
        // The callbacks only count. They do not hide the panel, so a test can go on using it after
        // it has asked to be closed.
        browser.onClose = [this] { ++closes; };
        browser.onChanged = [this] { ++changes; };
    }

    juce::MouseEvent at (juce::Point<float> p)
    {
        // One point serves as both the current and the mouse-down position, with a click count of
        // 1 and no drag, so the event reads as a plain click.
        auto& source = *juce::Desktop::getInstance().getMouseSource (0);
        const auto now = juce::Time::getCurrentTime();
        return { source, p, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &browser, &browser, now, p, now, 1, false };
    }

    void press (float x, float y)
    {
        browser.mouseDown (at ({ x, y }));
        browser.mouseUp (at ({ x, y }));
    }

    std::vector<juce::String> names() const
    {
        std::vector<juce::String> out;
        for (const auto& row : browser.rows)
            out.push_back (row.name);
        return out;
    }

    void type (const juce::String& text)
    {
        // The text goes in at the caret, as typed text does, because that way passes through the
        // field's input filter; setText would put it in unfiltered. Clearing first keeps an
        // earlier search out of the result.
        browser.search.setText ({}, true);
        browser.search.insertTextAtCaret (text);
        browser.textEditorTextChanged (browser.search); // the field itself tells its listeners later
    }

    // The base class has already made the processor when this member is built, and as a member of
    // the derived class the panel is destroyed before that processor.
    reso::ui::BrowserPanel browser { *proc };
    int closes = 0;
    int changes = 0;
};

// With no preset loaded the panel opens on the ALL folder with 23 rows; once a preset is loaded,
// opening again selects that preset's folder.
TEST_F (Browser, OpensOnTheCurrentPresetOrOnEverything)
{
    EXPECT_FALSE (browser.isVisible());
    browser.open();
    EXPECT_FALSE (browser.userTab);
    EXPECT_EQ (browser.folders[browser.selectedFolder], "ALL");
    EXPECT_EQ (browser.rows.size(), 23u);
    EXPECT_EQ (browser.firstRow, 0);

    const int soft = proc->presetBank.indexOf ("VOCALS", "SIBILANT SOFT");
    proc->loadPreset (soft);
    browser.open();
    EXPECT_EQ (browser.folders[browser.selectedFolder], "VOCALS");
    ASSERT_FALSE (browser.rows.empty());
    bool listed = false;
    // A row carries its index in the whole bank, which differs from its position in a filtered
    // list, so the preset is looked for by index.
    for (const auto& row : browser.rows)
        listed = listed || row.index == soft;
    EXPECT_TRUE (listed);
}

TEST_F (Browser, SearchMatchesNamesAcrossFoldersAndTheFieldRefusesOtherInput)
{
    browser.open();
    press (260, 113 + 26 * 2 + 5); // some folder
    type ("air");
    EXPECT_EQ (names(), (std::vector<juce::String> { "AIR SMOOTH", "AIRY TOP" }));

    // A folder's name works as a search term too: the rows found are checked by their folder, not
    // by their own names.
    type ("mastering");
    ASSERT_FALSE (browser.rows.empty());
    for (const auto& row : browser.rows)
        EXPECT_EQ (proc->presetBank.entries[(size_t) row.index].folder, "MASTERING");

    // One letter more than the field holds: 41 go in and 40 stay.
    type (juce::String::repeatedString ("A", 41));
    EXPECT_EQ (browser.search.getText().length(), 40);
    // The two escaped bytes are one accented letter in UTF-8. It is dropped along with the slash
    // and the exclamation mark, while a and b stay, so the filter removes single characters and
    // does not reject the whole text.
    type (juce::CharPointer_UTF8 ("a/\xc3\xa9!b"));
    EXPECT_EQ (browser.search.getText(), "ab");
}

TEST_F (Browser, EscapeClearsTheTextThenCloses)
{
    browser.open();
    type ("air");
    browser.textEditorEscapeKeyPressed (browser.search);
    EXPECT_TRUE (browser.search.isEmpty());
    // The search box tells of the change through the message loop.
    EXPECT_TRUE (kirne::test::runLoopUntil ([this] { return browser.rows.size() == 23u; })) << browser.rows.size();
    EXPECT_EQ (closes, 0);
    // The field is empty now, so the same key asks to close instead of clearing.
    browser.textEditorEscapeKeyPressed (browser.search);
    EXPECT_EQ (closes, 1);
    // Escape that reaches the panel itself, not the field, also asks to close, and the key is
    // reported as used.
    EXPECT_TRUE (browser.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 2);
}

TEST_F (Browser, SaveOnAFactoryPresetAsksForANameAndABlankNameSavesNothing)
{
    proc->loadPreset (0);
    browser.open();
    press (260, 410); // SAVE
    EXPECT_TRUE (browser.naming);
    EXPECT_TRUE (browser.userTab);
    EXPECT_EQ (browser.search.getText(), "NEW PRESET");
    EXPECT_EQ (browser.status, "NAME IT, ENTER TO SAVE");

    // Three spaces count as no name: naming ends, no status is shown and the user directory is not
    // even created.
    browser.search.setText ("   ", false);
    browser.textEditorReturnKeyPressed (browser.search);
    EXPECT_FALSE (browser.naming);
    EXPECT_TRUE (browser.status.isEmpty());
    EXPECT_FALSE (proc->presetBank.userDir().exists());

    // Named: saved, numbered when the name is taken.
    for (const auto* expected : { "SAVED PAD", "SAVED PAD 2" })
    {
        // Both rounds enter the same lower-case name. The first is stored as PAD, the second finds
        // that taken and becomes PAD 2.
        browser.startNameEntry();
        browser.search.setText ("pad", false);
        browser.textEditorReturnKeyPressed (browser.search);
        EXPECT_EQ (browser.status, expected);
    }
    EXPECT_EQ (names(), (std::vector<juce::String> { "PAD 2", "PAD" }));
    // Only the two saves have reported a change; opening the panel, asking for a name and entering
    // a blank one did not.
    EXPECT_EQ (changes, 2);

    // SAVE on a user preset overwrites it.
    setPlain ("depth", 0.4f);
    // PAD 2, saved last, is the current preset, so SAVE writes to it without asking for a name and
    // the list stays at two.
    press (260, 410);
    EXPECT_FALSE (browser.naming);
    EXPECT_EQ (browser.status, "SAVED PAD 2");
    EXPECT_EQ (names().size(), 2u);
}

TEST_F (Browser, ImportDefaultAndStatusClearing)
{
    const auto good = home.path().getChildFile ("good.kirnepreset");
    ASSERT_TRUE (good.replaceWithText (reso::PresetBank::toXml ("WARM", { { "depth", 0.25f } })));
    const auto foreign = home.path().getChildFile ("foreign.kirnepreset");
    ASSERT_TRUE (foreign.replaceWithText ("<other/>"));

    browser.open();
    // The file is well-formed XML with another root element, so it is turned down for its content,
    // not for a parse error.
    browser.doImport (foreign);
    EXPECT_EQ (browser.status, "NOT A KIRNE PRESET");
    browser.doImport (good);
    EXPECT_EQ (browser.status, "IMPORTED WARM");
    EXPECT_TRUE (browser.userTab);
    EXPECT_EQ (proc->presetLabel(), "MY PRESETS / WARM");
    // An import also loads the preset. The tolerance allows for the value's trip through the
    // parameter's 0 to 1 range.
    EXPECT_NEAR (plain ("depth"), 0.25f, 1e-5f);

    press (500, 410); // SET DEFAULT
    EXPECT_EQ (browser.status, "DEFAULT SET");
    EXPECT_TRUE (productFile ("default.kirnepreset").existsAsFile());

    // The first message's timer clears the second early, before the second's own.
    pump (1500); // a fixed time, shorter than a message shows
    browser.say ("SECOND");
    // Taken after the message is set, so the measured time cannot come out longer than the message
    // was really shown.
    const auto second = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return browser.status.isEmpty(); }));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - second, (double) reso::ui::BrowserPanel::statusMs);
}

TEST_F (Browser, ArrowsWheelAndEmptyLists)
{
    browser.open();
    EXPECT_TRUE (browser.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (proc->currentPresetIndex(), browser.rows[0].index); // none current: the first row
    // Thirty presses are more than the 23 rows, so the selection has to stop at the last row and
    // not wrap round.
    for (int i = 0; i < 30; ++i)
        browser.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (proc->currentPresetIndex(), browser.rows.back().index);
    // The list has scrolled just far enough to show the last row: 23 rows less a first row of 13
    // leaves 10 in view.
    EXPECT_EQ (browser.firstRow, 13);
    browser.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (proc->currentPresetIndex(), browser.rows[21].index);

    browser.firstRow = 0;
    juce::MouseWheelDetails wheel {};
    // A positive horizontal delta moves the list down by one row, a positive vertical one moves it
    // up.
    wheel.deltaX = 0.5f;
    browser.mouseWheelMove (at ({ 500, 200 }), wheel);
    EXPECT_EQ (browser.firstRow, 1);
    wheel.deltaX = 0.0f;
    wheel.deltaY = 0.5f;
    browser.mouseWheelMove (at ({ 500, 200 }), wheel);
    // The first vertical step goes from row 1 to row 0; this one finds the list at its top and
    // must leave it there.
    browser.mouseWheelMove (at ({ 500, 200 }), wheel);
    EXPECT_EQ (browser.firstRow, 0);

    // Loading from the list keeps the browser open; outside the plate closes it.
    press (500, 113 + 26 * 3 + 5);
    // The press was at y 196, which is 5 px into the fourth row, index 3, and this holds only
    // because the list is scrolled to the top.
    EXPECT_EQ (proc->currentPresetIndex(), browser.rows[3].index);
    EXPECT_EQ (closes, 0);
    press (100, 300);
    EXPECT_EQ (closes, 1);

    press (380, 60); // USER tab
    EXPECT_TRUE (browser.userTab);
    EXPECT_TRUE (browser.rows.empty());
    const auto image = browser.createComponentSnapshot (browser.getLocalBounds(), false);
    kirne::test::saveScreenshot (image, "editor", "browser-empty-user.png");
    // With no rows there is nothing to select, yet the key still counts as used.
    EXPECT_TRUE (browser.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

// Where hitTest answers false, the framework passes the press to whatever lies behind the panel.
// That keeps the strip's controls and the buttons at the top right usable while the browser is
// open.
TEST_F (Browser, PressesOnTheStripControlsAndButtonsFallThrough)
{
    using reso::chrome::Ctl;
    for (auto c : { Ctl::presetName, Ctl::settings })
    {
        const auto p = reso::chrome::stripHit (c).getCentre().toInt();
        EXPECT_FALSE (browser.hitTest (p.x, p.y));
    }
    EXPECT_FALSE (browser.hitTest (940, 12));
    EXPECT_FALSE (browser.hitTest (970, 12));
    // A point outside the plate still belongs to the panel, since a press there is what closes it.
    EXPECT_TRUE (browser.hitTest (100, 300));
    EXPECT_TRUE (browser.hitTest (500, 200));
}
} // namespace
