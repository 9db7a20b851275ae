/*
 * Checks the preset menu by the items its painter puts in a Face, without rendering a pixel. Each
 * test sets up a MenuModel, builds the face through menuOf and looks items up by name, so the item
 * names are part of what is tested. Preset rows are named by their place in the view, counted from
 * 1, while the model's preset indices count from 0. The row "preset N" therefore shows the preset
 * at scrollRow + N - 1.
 */
#include "FaceLookup.h"
#include "PresetMenu.h"

#include <gtest/gtest.h>

using namespace reso::chrome;

namespace
{
// A non-zero origin, so a position that ignores the origin passed to presetMenu fails the
// comparison.
constexpr float kPx = 240.0f;
constexpr float kPy = 38.0f;

Face menuOf (const MenuModel& model)
{
    Face face;
    presetMenu (face, model, kPx, kPy);
    return face;
}

// Gives "P0" to "P(n-1)", so a row's text tells which preset index it shows.
std::vector<std::string> names (int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back ("P" + std::to_string (i));
    return out;
}

// Counts upwards from "preset 1" and stops at the first missing name, so rows after a gap would
// not be counted.
int rowsShown (const Face& face)
{
    int rows = 0;
    while (hasItem (face, "preset " + std::to_string (rows + 1)))
        ++rows;
    return rows;
}
} // namespace

TEST (PresetMenu, PlateTabsAndSearchAreRelativeToTheOrigin)
{
    MenuModel model;
    // Tab 1 is USER; FACTORY stays selected through the model's default.
    model.hoverTab = 1;
    const auto face = menuOf (model);
    EXPECT_EQ (face.group, "preset_menu");
    const auto& plate = itemNamed (face, "box");
    EXPECT_EQ (plate.x, kPx);
    EXPECT_EQ (plate.y, kPy);
    EXPECT_TRUE (plate.dropShadow);
    EXPECT_EQ (plate.dropDy, 8.0f);

    const auto& selected = itemNamed (face, "tab FACTORY govde");
    EXPECT_EQ (selected.fill, 0x2B2819u);
    EXPECT_EQ (selected.stroke, 0xFFBE26u);
    EXPECT_EQ (selected.strokeWidth, 1.5f);
    EXPECT_EQ (itemNamed (face, "tab FACTORY yazi").colour, 0xFFBE26u);
    EXPECT_EQ (itemNamed (face, "tab USER yazi").colour, 0xEDE9E1u); // the hovered raised tab
    EXPECT_EQ (itemNamed (face, "tab USER govde").x, kPx + 112);

    EXPECT_EQ (itemNamed (face, "arama mercek").icon, "lens");
    EXPECT_EQ (itemNamed (face, "arama yer tutucu").text, "SEARCH");
    EXPECT_FALSE (hasItem (face, "arama yazi"));
    model.search = "vox";
    model.searchFocus = true;
    const auto searching = menuOf (model);
    EXPECT_EQ (itemNamed (searching, "arama yazi").text, "vox");
    EXPECT_EQ (itemNamed (searching, "arama alani").stroke, 0x8C8A85u);
}

TEST (PresetMenu, EmptyListWithStatusShowsOnlyTheStatus)
{
    MenuModel model;
    model.tab = "USER";
    model.status = "NO USER PRESETS YET";
    // Asks for the mask on purpose: a status text on an empty list must win over it and also
    // remove the scroll track and handle.
    model.maskList = true;
    const auto face = menuOf (model);
    EXPECT_EQ (itemNamed (face, "bos user").text, "NO USER PRESETS YET");
    EXPECT_FALSE (hasItem (face, "kaydirma iz"));
    EXPECT_FALSE (hasItem (face, "kaydirma tutamak"));
    EXPECT_FALSE (hasItem (face, "liste maske"));

    model.status.clear();
    const auto plain = menuOf (model);
    EXPECT_FALSE (hasItem (plain, "bos user"));
    // Without a status, an empty list still gets its scroll handle, at the full 236 height.
    EXPECT_EQ (itemNamed (plain, "kaydirma tutamak").h, 236.0f);
    EXPECT_TRUE (hasItem (plain, "liste maske"));
}

// With 21 presets the handle is 136 high and starts at 77. The track ends at 349, which leaves 349
// - 77 - 136 = 136 units of travel, spread over 11 scroll steps, so row 1 puts the top at about
// 89.36. A negative row counts as 0. With maskList set, the handle stays at full height and at the
// top whatever the row.
TEST (PresetMenu, ScrollHandleSizeAndOffset)
{
    struct Case
    {
        int presets;
        int scrollRow;
        bool mask;
        float height;
        float top;
    };
    const Case cases[] = {
        { 21, 0, false, 136.0f, 77.0f },
        { 21, 11, false, 136.0f, 213.0f }, // its bottom meets the track's at 349
        { 21, 1, false, 136.0f, 77.0f + 136.0f / 11.0f },
        { 200, 0, false, 24.0f, 77.0f },
        { 10, 0, false, 236.0f, 77.0f },
        { 21, 5, true, 236.0f, 77.0f },
        { 21, -3, false, 136.0f, 77.0f },
    };
    for (const auto& c : cases)
    {
        MenuModel model;
        model.presets = names (c.presets);
        model.scrollRow = c.scrollRow;
        model.maskList = c.mask;
        const auto face = menuOf (model);
        const auto& handle = itemNamed (face, "kaydirma tutamak");
        EXPECT_NEAR (handle.h, c.height, 0.006f) << c.presets << " at " << c.scrollRow;
        EXPECT_NEAR (handle.y - kPy, c.top, 0.006f) << c.presets << " at " << c.scrollRow;
    }
}

// Scrolling to row 25 of 30 leaves only P25 to P29, so five rows are drawn rather than the view
// being pulled back to a full page. A negative scroll row starts at P0.
TEST (PresetMenu, ListShowsAtMostElevenRowsFromTheScrollRow)
{
    struct Case
    {
        int presets;
        int scrollRow;
        int rows;
        std::string firstName;
    };
    const Case cases[] = { { 30, 0, 11, "P0" }, { 5, 0, 5, "P0" }, { 30, 25, 5, "P25" }, { 30, -3, 11, "P0" } };
    for (const auto& c : cases)
    {
        MenuModel model;
        model.presets = names (c.presets);
        model.scrollRow = c.scrollRow;
        const auto face = menuOf (model);
        EXPECT_EQ (rowsShown (face), c.rows) << c.presets << " at " << c.scrollRow;
        EXPECT_EQ (itemNamed (face, "preset 1").text, c.firstName);
        // The first visible row keeps its height whatever the scroll row, because rows are placed
        // by view position.
        EXPECT_EQ (itemNamed (face, "preset 1").y, kPy + 80.5f);
    }
}

TEST (PresetMenu, SelectedAndHoveredRowsGetPlates)
{
    MenuModel model;
    model.presets = names (30);
    model.selectedPreset = 3;
    model.hoverPreset = 4;
    // From scroll row 2, preset 3 becomes the second row and preset 4 the third. Only the selected
    // one gets a dot; both get a plate.
    model.scrollRow = 2;
    const auto face = menuOf (model);
    EXPECT_TRUE (hasItem (face, "preset 2 plaka"));
    EXPECT_TRUE (hasItem (face, "preset 2 nokta"));
    EXPECT_TRUE (hasItem (face, "preset 3 plaka"));
    EXPECT_FALSE (hasItem (face, "preset 3 nokta"));
    EXPECT_EQ (countNamedWithSuffix (face, " plaka"), 2);

    model.scrollRow = 10; // the selected preset is now above the view
    const auto scrolled = menuOf (model);
    EXPECT_EQ (countNamedWithSuffix (scrolled, " nokta"), 0);
    EXPECT_EQ (countNamedWithSuffix (scrolled, " plaka"), 0);
}

// The index is clamped to the folder list: -1 gives the first of three, 3 and 1000 the last. With
// no folders the heading item still exists, with empty text.
TEST (PresetMenu, HeaderNamesANearbyFolderWhateverTheSelection)
{
    struct Case
    {
        std::vector<std::string> folders;
        int selected;
        std::string heading;
    };
    const Case cases[] = {
        { { "DRUMS", "VOCALS", "BUS" }, -1, "DRUMS" },
        { { "DRUMS", "VOCALS", "BUS" }, 1, "VOCALS" },
        { { "DRUMS", "VOCALS", "BUS" }, 3, "BUS" },
        { { "DRUMS", "VOCALS", "BUS" }, 1000, "BUS" },
        { {}, 0, "" },
    };
    for (const auto& c : cases)
    {
        MenuModel model;
        model.folders = c.folders;
        model.selectedFolder = c.selected;
        const auto face = menuOf (model);
        EXPECT_EQ (itemNamed (face, "preset baslik").text, c.heading) << c.selected;
        EXPECT_EQ (itemNamed (face, "preset baslik //").text, "//");
    }
}

TEST (PresetMenu, FolderRowsAndActionButtons)
{
    MenuModel model;
    model.folders = { "DRUMS", "VOCALS" };
    model.selectedFolder = 1;
    model.hoverFolder = 0;
    model.saveEnabled = false;
    model.pressedButton = 1;
    model.hoverButton = 2;
    const auto face = menuOf (model);
    // The list starts at 75, VOCALS is one 26-unit row further down, and the text sits 5.5 into
    // its row: 106.5 below the origin.
    EXPECT_EQ (itemNamed (face, "klasor VOCALS").y, kPy + 75 + 26 + 5.5f);
    EXPECT_TRUE (hasItem (face, "klasor DRUMS plaka"));
    EXPECT_FALSE (hasItem (face, "klasor DRUMS nokta"));
    EXPECT_TRUE (hasItem (face, "klasor VOCALS nokta"));

    EXPECT_EQ (itemNamed (face, "eylem SAVE govde").fill, 0x1C1D21u); // disabled
    EXPECT_TRUE (itemNamed (face, "eylem SAVE AS govde").innerShadow); // pressed
    EXPECT_FALSE (hasItem (face, "eylem SAVE AS kenar isik"));
    EXPECT_TRUE (hasItem (face, "eylem SET DEFAULT kenar isik")); // hovered, not pressed
    EXPECT_EQ (itemNamed (face, "eylem IMPORT govde").x, kPx + 376);
    // The last item is painted last, so this also fixes the action buttons as the end of the paint
    // order.
    EXPECT_EQ (face.items.back().name, "eylem IMPORT yazi");
}
