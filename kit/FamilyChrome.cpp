/*
 * Wires one settings store to the menu, the motion state and, where given, the quickstart card and
 * window size, by reading flags once and wrapping callbacks for later changes.
 */
#include "FamilyChrome.h"

#include "DravikMainMenu.h"
#include "DravikQuickstart.h"
#include "DravikUiSettings.h"
#include "Motion.h"

namespace dravik::ui
{
void bindFamilyChrome (DravikUiSettings& settings, DravikMainMenu& menu, DravikQuickstart* quickstart,
                       DravikWindowSize* windowSize)
{
    motion::setReduced (settings.reduceMotion());
    menu.reduceMotion = settings.reduceMotion();
    menu.repaint();
    menu.showHints = settings.showHints();
    menu.repaint();

    // The capture copies the old callback before the assignment replaces it, so a second binding
    // would wrap the first and store twice.
    menu.onReduceMotion = [&settings, earlier = menu.onReduceMotion] (bool on) {
        settings.set ("reduceMotion", on);

        if (earlier)
            earlier (on);
    };

    menu.onShowHints = [&settings, earlier = menu.onShowHints] (bool on) {
        settings.set ("showHints", on);

        if (earlier)
            earlier (on);
    };

    if (windowSize != nullptr)
        bindWindowSize (*windowSize, settings);

    if (quickstart != nullptr)
    {
        quickstart->onSeen = [&settings, earlier = quickstart->onSeen] {
            settings.set ("quickstartSeen", true);

            if (earlier)
                earlier();
        };
    }
}
} // namespace dravik::ui
