/*
 * Hands out the property names shared by code that sets them and code that draws. Each is a
 * function-local static, built on first use, so other static initialisers can call these functions
 * too.
 */
#include "Ids.h"

namespace dravik::ui::ids
{
const juce::Identifier& progress()
{
    static const juce::Identifier id { "dravikProgress" };
    return id;
}

const juce::Identifier& progressText()
{
    static const juce::Identifier id { "dravikProgressText" };
    return id;
}

const juce::Identifier& primary()
{
    static const juce::Identifier id { "dravikPrimary" };
    return id;
}

const juce::Identifier& neutralArc()
{
    static const juce::Identifier id { "dravikNeutralArc" };
    return id;
}

const juce::Identifier& accentTrack()
{
    static const juce::Identifier id { "dravikAccentTrack" };
    return id;
}
} // namespace dravik::ui::ids
