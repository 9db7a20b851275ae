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
} // namespace dravik::ui::ids
