#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace dravik::ui
{
// The embedded faces turned into typefaces, each at most once per process.
// Slots are filled lazily on the message thread; only creating the cache is locked.
class DravikFontCache : public juce::DeletedAtShutdown
{
public:
    enum Slot
    {
        regular,
        bold,
        extraBold,
        medium,
        groteskMedium,
        groteskBold,
        slotCount
    };

    DravikFontCache() = default;
    ~DravikFontCache() override;

    // The slot's typeface, loaded on first use; null when its data was refused.
    juce::Typeface::Ptr slot (Slot which);

    JUCE_DECLARE_SINGLETON (DravikFontCache, false)

private:
    std::array<juce::Typeface::Ptr, slotCount> slots;
    std::array<bool, slotCount> tried {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikFontCache)
};
} // namespace dravik::ui
