/*
 * Tests a canvas point against four rectangles, two taken from the strip's own hit areas and two
 * fixed here, and answers true at the first that contains it.
 */
#include "OverlayPassThrough.h"

#include "TopStrip.h"

namespace reso::ui
{
bool passesThroughOverlay (juce::Point<float> p)
{
    const juce::Rectangle<float> passThrough[] = { chrome::stripHit (chrome::Ctl::presetName),
                                                   chrome::stripHit (chrome::Ctl::settings),
                                                   { 936, 8, 26, 24 },
                                                   { 964, 8, 26, 24 } };

    for (const auto& r : passThrough)
        if (r.contains (p))
            return true;

    return false;
}
} // namespace reso::ui
