/*
 * Builds juce fonts from typefaces held in DravikFontCache. A weight or face number picks a cache
 * slot, an empty slot falls back to the regular face, and fontOn turns the result into a sized
 * font. load is the separate way in from raw bytes.
 */
#include "Fonts.h"

#include "DravikFontCache.h"
#include "FontCheck.h"

namespace dravik::ui::font
{
namespace
{
juce::Font fontOn (const juce::Typeface::Ptr& face, float height)
{
    // Without any usable embedded face, fall back to the framework's default
    // font instead of building a font on a null typeface.
    if (face == nullptr)
        return juce::Font (height);

    return juce::Font (face).withHeight (height);
}

juce::Typeface::Ptr orRegular (DravikFontCache& cache, DravikFontCache::Slot slot)
{
    if (auto face = cache.slot (slot))
        return face;

    return cache.slot (DravikFontCache::regular);
}
} // namespace

juce::Typeface::Ptr load (const void* data, std::size_t size)
{
    if (! isFontData (data, size))
        return nullptr;

    auto face = juce::Typeface::createSystemTypefaceFor (data, size);

    // A nameless face counts as a failed load.
    if (face == nullptr || face->getName().isEmpty())
        return nullptr;

    return face;
}

// The family is ignored, and the result is null when the regular slot is empty too; fontOn handles
// that.
juce::Typeface::Ptr typeface (Family, Weight weight)
{
    auto& cache = *DravikFontCache::getInstance();

    if (weight == 4)
        return orRegular (cache, DravikFontCache::extraBold);

    if (weight == 3)
        return orRegular (cache, DravikFontCache::bold);

    return cache.slot (DravikFontCache::regular);
}

juce::Font make (Family family, Weight weight, float height, float kerning)
{
    auto font = fontOn (typeface (family, weight), height);
    return kerning != 0.0f ? font.withExtraKerningFactor (kerning) : font;
}

juce::Font figma (Face face, float sizePx, float trackingPx)
{
    auto& cache = *DravikFontCache::getInstance();

    const auto slot = face == 0 ? DravikFontCache::medium
                    : face == 1 ? DravikFontCache::bold
                    : face == 2 ? DravikFontCache::groteskMedium
                    : face == 3 ? DravikFontCache::groteskBold
                                : DravikFontCache::regular;

    const auto grotesk = face == 2 || face == 3;
    // The em size is scaled to a font height by a factor per design: 10 px gives 12.76 for grotesk
    // and 13.2 for mono.
    const auto height = sizePx * (grotesk ? 1.276f : 1.32f);
    auto font = fontOn (orRegular (cache, slot), height);

    // Tracking in pixels becomes a fraction of the height: 0.66 px at 13.2 gives 0.05. The height
    // test keeps zero out of the division.
    if (trackingPx != 0.0f && height > 0.0f)
        font = font.withExtraKerningFactor (trackingPx / height);

    return font;
}
} // namespace dravik::ui::font
