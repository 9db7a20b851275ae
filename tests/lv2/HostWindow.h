#pragma once

#include <cstdint>
#include <vector>

namespace kirne::test
{
// A window of the host's own on the test's X server, for a plug-in's UI to live
// in. Kept apart from the tests, as the X headers' macros clash with GoogleTest's.
class HostWindow
{
public:
    HostWindow();
    ~HostWindow();
    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    bool isOpen() const { return display != nullptr; }
    // The X window id, as an LV2 UI's parent feature carries it.
    void* parentHandle() const;
    // The width of a UI's widget, an X window; 0 when it cannot be read.
    int widthOf (void* widget) const;
    // Sets the size of the host's window, as a person dragging its frame does.
    void resize (int width, int height);
    // Where a UI's widget lies on the screen and its size; all 0 while it is not shown.
    struct Place
    {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Place placeOf (void* widget) const;
    // The pixels the screen shows over a UI's widget.
    struct Capture : Place
    {
        std::vector<std::uint32_t> rgb; // 0xRRGGBB, row by row
    };
    Capture capture (void* widget) const;
    // The share of the well's ground colour in the lower well of a UI whose
    // widget shows the editor's canvas across its width.
    double wellShareOf (void* widget) const;

private:
    void* display = nullptr;
    unsigned long window = 0;
};
} // namespace kirne::test
