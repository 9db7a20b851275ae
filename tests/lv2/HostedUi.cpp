/*
 * Brings up the host, its window, the UI and the pointer together, and gives the drills callbacks
 * that hold this object's address, so it must outlive the DrillHost.
 */
#include "HostedUi.h"
#include "UiBinary.h"
#include "WindowSizing.h"

#include <cmath>
#include <cstdlib>
#include <thread>

namespace kirne::test
{
HostedUi::HostedUi (float scaleFactor)
    : host (KIRNE_LV2_BUNDLE, KIRNE_LV2_URI), ui (host, parent, scaleFactor), pointer (std::getenv ("DISPLAY"))
{
}

std::string HostedUi::problem() const
{
    if (! ui.problem().empty())
        return ui.problem();
    return pointer.isOpen() ? "" : "no XTest on the display";
}

DrillHost HostedUi::drillHost()
{
    nextIdle = std::chrono::steady_clock::now();
    DrillHost drill;
    drill.turn = [this] {
        std::this_thread::sleep_until (nextIdle);
        // Counted from the moment of waking, so a slow turn is not followed by a burst of idle
        // calls.
        nextIdle = std::chrono::steady_clock::now() + std::chrono::microseconds (16667);
        ui.idle();
        host.runBlocks (1);
    };
    drill.value = [this] (const char* id) { return savedValue (host, id); };
    drill.toScreen = [this] (double canvasX, double canvasY, int& x, int& y) {
        const auto shot = parent.placeOf (ui.widget());
        const auto place = reso::sizing::canvasPlace (shot.width, shot.height);
        // With the widget at 100, the canvas 20 further in and a scale of 1.5, a canvas x of 915
        // gives 100 + 20 + 1373 = 1493.
        x = shot.x + place.x + (int) std::lround (canvasX * place.scale);
        y = shot.y + place.y + (int) std::lround (canvasY * place.scale);
    };
    return drill;
}
} // namespace kirne::test
