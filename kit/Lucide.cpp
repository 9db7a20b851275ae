#include "Lucide.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace dravik::ui::lucide
{
const juce::Path& path (Icon icon)
{
    // Line icons of the Lucide set, as their SVG path data; licence in
    // resources/icons/Lucide-LICENSE.txt.
    static const std::array<juce::Path, 4> paths {
        juce::Drawable::parseSVGPath ("M4 6h16 M4 12h16 M4 18h16"),
        juce::Drawable::parseSVGPath ("M18 6 6 18 M6 6l12 12"),
        juce::Drawable::parseSVGPath ("m9 18 6-6-6-6"),
        juce::Drawable::parseSVGPath ("M15 3h6v6 M10 14 21 3 M18 13v6a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h6"),
    };

    const auto index = (icon == x || icon == chevronRight || icon == externalLink) ? (size_t) icon : 0;
    return paths[index];
}
} // namespace dravik::ui::lucide
