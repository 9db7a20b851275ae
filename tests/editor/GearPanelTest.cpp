/*
 * Runs the gear panel on its own, without an editor. Events go straight to its mouse and key
 * handlers, and the results are read from its rows, from the face it would draw and from a log
 * that the four action handlers write to. Opening the panel lays out the rows and takes the
 * latency text, so cases that need a certain processor state set it first. The log keeps calls in
 * order, which lets a case show both what ran and that nothing did.
 */
#include "PanelFixture.h"

#include "GearPanel.h"
#include "TopStrip.h"

#include <gtest/gtest.h>

namespace kirne::test
{
namespace
{
class GearPanelTest : public PanelFixture
{
protected:
    // addChildComponent adds the panel without showing it, so it becomes visible only through
    // open. The handlers only note their names; nothing is saved or deleted.
    GearPanelTest()
    {
        canvas.addChildComponent (gear);
        gear.onSaveAs = [this] { calls.add ("save as"); };
        gear.onDelete = [this] { calls.add ("delete"); };
        gear.onQuickstart = [this] { calls.add ("quickstart"); };
        gear.onClose = [this] { calls.add ("close"); };
    }

    // Rows share one item name, so the text is needed to tell them apart. The pointer leads into
    // the given face and is valid only while that lives: a face made within the call lasts until
    // the end of that statement. Gives nullptr when nothing matches.
    static const reso::chrome::Item* find (const reso::chrome::Face& face, const std::string& name, const std::string& text)
    {
        for (const auto& item : face.items)
            if (item.name == name && item.text == text)
                return &item;
        return nullptr;
    }

    // Calls the handler directly, so hitTest has no say in whether the press arrives.
    void press (float x, float y) { gear.mouseDown (event (gear, { x, y })); }

    reso::ui::GearPanel gear { *proc };
    juce::StringArray calls;
};

TEST_F (GearPanelTest, HiddenUntilOpenedThenLaidOut)
{
    EXPECT_FALSE (gear.isVisible());
    EXPECT_EQ (gear.getBounds(), juce::Rectangle<int> (0, 0, 1000, 560));
    gear.open();
    EXPECT_TRUE (gear.isVisible());

    // Kind 0 is a row that acts, 2 a separator and 3 the information line. Each row starts where
    // the one above ends: 46 + 26 = 72, 72 + 26 = 98, 98 + 9 = 107.
    const int kinds[] = { 0, 0, 2, 0, 2, 3 };
    const float ys[] = { 46, 72, 98, 107, 133, 142 };
    const char* labels[] = { "SAVE AS", "DELETE", "", "QUICKSTART", "", "" };
    ASSERT_EQ (gear.entries.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (gear.entries[i].kind, kinds[i]);
        EXPECT_EQ (gear.entries[i].rectangle, juce::Rectangle<float> (478, ys[i], 232, kinds[i] == 2 ? 9.0f : 26.0f));
        if (kinds[i] != 3)
        {
            EXPECT_EQ (gear.entries[i].label, labels[i]);
        }
    }
    // The plate goes 4 beyond the rows at each side and 8 above and below: 46 - 8 = 38, and the
    // last row ends at 168, so the plate ends at 176.
    EXPECT_EQ (gear.plate, juce::Rectangle<float> (474, 38, 240, 138));
}

TEST_F (GearPanelTest, InformationLineShowsTheLatencyAtOpening)
{
    setPlain ("quality", 2.0f);
    // Lets the quality change take effect before the panel reads the latency.
    pump();
    gear.open();
    EXPECT_EQ (gear.entries[5].label, juce::String::fromUTF8 ("VERSION 1.0.3 \xc2\xb7 LATENCY 4096 SMP"));

    setPlain ("quality", 0.0f);
    pump();
    EXPECT_TRUE (gear.entries[5].label.contains ("4096")) << "not refreshed while open";
}

TEST_F (GearPanelTest, DeleteIsGreyAndDeadOnAFactoryPreset)
{
    gear.open();
    const auto face = gear.face();
    const auto* row = find (face, "satir", "DELETE");
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->colour, 0x6A6965u);
    EXPECT_EQ (find (face, "satir", "SAVE AS")->colour, 0xEDE9E1u);

    // y 80 lies in the DELETE row, which runs from 72 to 98. A disabled row must neither light up,
    // with -1 standing for no row, nor act when pressed.
    gear.mouseMove (event (gear, { 500.0f, 80.0f }));
    EXPECT_EQ (gear.hovered, -1);
    press (500.0f, 80.0f);
    EXPECT_TRUE (calls.isEmpty());
}

TEST_F (GearPanelTest, RowsCallTheirActions)
{
    gear.open();
    press (500.0f, 50.0f);
    // Just inside the right and lower edges of QUICKSTART, which end at 710 and 133.
    press (709.0f, 130.0f);
    EXPECT_EQ (calls.joinIntoString (","), "save as,quickstart");

    gear.mouseMove (event (gear, { 600.0f, 110.0f }));
    // The index counts separators too, so QUICKSTART is 3.
    EXPECT_EQ (gear.hovered, 3);
    EXPECT_EQ (gear.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    const auto face = gear.face();
    const auto plaka = std::find_if (face.items.begin(), face.items.end(), [] (auto& i) { return i.name == "plaka"; });
    ASSERT_NE (plaka, face.items.end());
    // The highlight is one pixel shorter than its row at top and bottom: 107 + 1 = 108 and 26 - 2
    // = 24.
    EXPECT_EQ (juce::Rectangle<float> (plaka->x, plaka->y, plaka->w, plaka->h), juce::Rectangle<float> (478, 108, 232, 24));
    gear.mouseExit (event (gear, { 0.0f, 0.0f }));
    EXPECT_EQ (gear.hovered, -1);
}

TEST_F (GearPanelTest, SeparatorsAndInformationDoNothingOutsideCloses)
{
    gear.open();
    // y 100 falls in the first separator and y 150 in the information line.
    press (600.0f, 100.0f);
    press (600.0f, 150.0f);
    press (476.0f, 50.0f); // the plate's margin
    EXPECT_TRUE (calls.isEmpty());
    press (300.0f, 300.0f);
    EXPECT_EQ (calls.joinIntoString (","), "close");
    // Escape is reported as handled and asks to close; another key is reported as not handled, so
    // it can travel on to other components.
    EXPECT_TRUE (gear.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (gear.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (calls.joinIntoString (","), "close,close");
}

TEST_F (GearPanelTest, StripControlsAndCornerButtonsShowThrough)
{
    gear.open();
    const auto preset = reso::chrome::stripHit (reso::chrome::Ctl::presetName).getCentre().toInt();
    const auto settings = reso::chrome::stripHit (reso::chrome::Ctl::settings).getCentre().toInt();
    // A false hitTest lets the click through to what lies underneath, so the strip stays usable
    // while the panel is open.
    EXPECT_FALSE (gear.hitTest (preset.x, preset.y));
    EXPECT_FALSE (gear.hitTest (settings.x, settings.y));
    EXPECT_FALSE (gear.hitTest (949, 20));
    EXPECT_FALSE (gear.hitTest (977, 20));
    // One pixel left of the help button, which starts at 936; here the panel takes the click
    // again.
    EXPECT_TRUE (gear.hitTest (935, 20));
    EXPECT_TRUE (gear.hitTest (600, 60));
    EXPECT_TRUE (gear.hitTest (10, 300));
}

TEST_F (GearPanelTest, UserPresetCanBeDeleted)
{
    // Saving makes the user preset the current one, and it has to happen before open for DELETE to
    // come up enabled.
    ASSERT_TRUE (proc->saveCurrentAsUser ("MINE", false));
    gear.open();
    EXPECT_TRUE (gear.entries[1].enabled);
    EXPECT_EQ (find (gear.face(), "satir", "DELETE")->colour, 0xEDE9E1u);
    press (500.0f, 80.0f);
    EXPECT_EQ (calls.joinIntoString (","), "delete");
}

TEST_F (GearPanelTest, PlateDrawsWithItsShadow)
{
    gear.open();
    const auto face = gear.face();
    ASSERT_FALSE (face.items.empty());
    const auto& box = face.items.front();
    EXPECT_EQ (face.group, "ayarlar");
    EXPECT_EQ (box.name, "box");
    EXPECT_EQ (box.fill, 0x1C1D21u);
    EXPECT_EQ (box.stroke, 0x2E2F35u);
    EXPECT_TRUE (box.dropShadow);
    EXPECT_EQ (box.dropDy, 8.0f);
    EXPECT_EQ (box.dropRadius, 16.0f);
    EXPECT_EQ (box.dropAlpha, 0.55f);

    // One rule for each of the two separators.
    const auto rules = std::count_if (face.items.begin(), face.items.end(), [] (auto& i) { return i.name == "kural"; });
    EXPECT_EQ (rules, 2);
    const auto* info = find (face, "sessiz", gear.entries[5].label.toStdString());
    ASSERT_NE (info, nullptr);
    // The text sits 10 in from the row's left edge at 478 and 7 below its top at 142.
    EXPECT_EQ (info->x, 488.0f);
    EXPECT_EQ (info->y, 149.0f);
    EXPECT_EQ (info->size, 9.0f);
}
} // namespace
} // namespace kirne::test
