#pragma once

#include "Face.h"
#include "Widgets.h"

#include <string>
#include <vector>

namespace reso::chrome
{
// What the preset browser's plate shows; the browser fills one per paint.
struct MenuModel
{
    std::string tab = "FACTORY";
    std::vector<std::string> folders;
    int selectedFolder = 0;
    int hoverFolder = -1;
    std::vector<std::string> presets;
    int selectedPreset = -1;
    int hoverPreset = -1;
    int scrollRow = 0;
    std::string search;
    bool searchFocus = false;
    std::string status;
    bool maskList = false;
    int hoverTab = -1;
    int hoverButton = -1;
    int pressedButton = -1;
    bool saveEnabled = true;
};

// The plate with its origin at (px, py).
void presetMenu (Face& face, const MenuModel& model, float px, float py);
} // namespace reso::chrome
