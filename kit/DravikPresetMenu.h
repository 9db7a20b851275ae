#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace dravik::ui
{
// The kit's part of a product's preset menu: the rows every settings popover starts with.
struct DravikPresetMenu
{
    struct Row
    {
        int kind = 0; // 0 item, 2 separator
        juce::String label;
        int commandId = 0;
        bool enabled = true;
    };

    // SAVE AS and DELETE, then the product's own rows behind one separator.
    static std::vector<Row> settingsRows (bool canDelete, std::vector<Row> extra);
};
} // namespace dravik::ui
