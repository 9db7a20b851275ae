/*
 * Loads each embedded font on first request and hands out the same typeface afterwards, or null
 * again after a failure.
 */
#include "DravikFontCache.h"

#include "FontData.h"
#include "Fonts.h"

namespace dravik::ui
{
JUCE_IMPLEMENT_SINGLETON (DravikFontCache)

DravikFontCache::~DravikFontCache()
{
    // Clears the static pointer, so that nobody is handed the deleted cache.
    clearSingletonInstance();
}

juce::Typeface::Ptr DravikFontCache::slot (Slot which)
{
    // Indexed by Slot, so the order here must match the enum.
    static const std::array<const fontdata::FontFile*, slotCount> files {
        &fontdata::k_jetBrainsMonoRegular, &fontdata::k_jetBrainsMonoBold,
        &fontdata::k_jetBrainsMonoExtraBold, &fontdata::k_jetBrainsMonoMedium,
        &fontdata::k_spaceGroteskMedium, &fontdata::k_spaceGroteskBold
    };

    // A refused file is not parsed again.
    if (! tried[(size_t) which])
    {
        tried[(size_t) which] = true;
        slots[(size_t) which] = font::load (files[(size_t) which]->data, files[(size_t) which]->size);
    }

    return slots[(size_t) which];
}
} // namespace dravik::ui
