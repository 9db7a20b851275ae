#pragma once

#include "HostWindow.h"
#include "Lv2Host.h"

#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include <string>

namespace kirne::test
{
// The bundle's UI opened as a plain LV2 host opens it: in the host's window,
// with instance access, the host's UI scale factor (1 unless given) and the idle
// interface, agreeing to every size the UI asks for. The host instantiates the
// plug-in first.
class OpenedUi
{
public:
    OpenedUi (Lv2Host& host, const HostWindow& parent, float scaleFactor = 1.0f);
    ~OpenedUi();
    OpenedUi (const OpenedUi&) = delete;
    OpenedUi& operator= (const OpenedUi&) = delete;

    // Empty when the UI is open.
    const std::string& problem() const { return error; }
    void* widget() const { return uiWidget; }
    // One call of the host's idle callback, which runs the UI's event loop.
    void idle();
    // The host sets the UI's size through the UI's resize interface.
    void resize (int width, int height);

private:
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle ui = nullptr;
    LV2UI_Widget uiWidget = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    const LV2UI_Resize* uiResize = nullptr;
    std::string error;

    float scale = 1.0f;
    LV2_Options_Option options[2] {};
    LV2UI_Resize hostResize {};
    LV2_Feature map {}, unmap {}, instanceAccess {}, parentWindow {}, optionsFeature {}, idleFeature {}, resizeFeature {};
};
} // namespace kirne::test
