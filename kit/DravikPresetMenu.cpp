/*
 * Puts the two fixed rows ahead of the product's own, which are moved in.
 */
#include "DravikPresetMenu.h"

namespace dravik::ui
{
std::vector<DravikPresetMenu::Row> DravikPresetMenu::settingsRows (bool canDelete, std::vector<Row> extra)
{
    std::vector<Row> rows { { 0, "SAVE AS", 1001, true }, { 0, "DELETE", 1002, canDelete } };

    if (extra.empty())
        return rows;

    // A list that already opens with a separator gets no second one.
    if (extra.front().kind != 2)
        rows.push_back ({ 2, {}, 0, false });

    rows.insert (rows.end(), std::make_move_iterator (extra.begin()), std::make_move_iterator (extra.end()));
    return rows;
}
} // namespace dravik::ui
