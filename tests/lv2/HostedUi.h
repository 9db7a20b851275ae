#pragma once

#include "FakePointer.h"
#include "HostWindow.h"
#include "Lv2Host.h"
#include "OpenedUi.h"
#include "PointerDrill.h"

#include <chrono>
#include <string>

namespace kirne::test
{
// The bundle's UI open in a plain LV2 host's window on the test's display, at
// the host's UI scale factor, and a pointer on that display to click in it.
class HostedUi
{
public:
    explicit HostedUi (float scaleFactor = 1.0f);
    HostedUi (const HostedUi&) = delete;
    HostedUi& operator= (const HostedUi&) = delete;

    // Empty when the UI is open and the pointer can move; why not, otherwise.
    std::string problem() const;
    // The host's side of the drills: its idle callback from a 60 Hz timer, as
    // hosts call it, with a block of audio after each call; a parameter as the
    // state the plug-in saves holds it; and the canvas where the widget places it.
    DrillHost drillHost();

    Lv2Host host;
    HostWindow parent;
    OpenedUi ui;
    FakePointer pointer;

private:
    std::chrono::steady_clock::time_point nextIdle;
};
} // namespace kirne::test
