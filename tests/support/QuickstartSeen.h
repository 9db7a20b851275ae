#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace kirne::test
{
// Marks the quick-start card seen in the user's support folder, so that it does
// not open over the editor once the intro has played: input goes to the panels.
inline bool markQuickstartSeen (const std::string& home)
{
    const auto folder = std::filesystem::path (home) / ".config/Dravik/KIRNE";
    std::error_code error; // a folder that could not be made shows in the write below
    std::filesystem::create_directories (folder, error);
    return static_cast<bool> (std::ofstream (folder / "quickstart.seen"));
}

// Settings that leave the intro out (reduced motion) with the quick-start card
// seen, so that the editor shows its settled look from the moment it opens.
inline bool settleEditorLook (const std::string& home)
{
    const auto folder = std::filesystem::path (home) / ".config/Dravik/KIRNE";
    std::error_code error; // a folder that could not be made shows in the write below
    std::filesystem::create_directories (folder, error);
    std::ofstream file (folder / "ui-settings.json");
    file << R"({"reduceMotion": true, "quickstartSeen": true})";
    return static_cast<bool> (file.flush());
}
} // namespace kirne::test
