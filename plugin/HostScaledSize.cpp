#include "HostScaledSize.h"

#include "WindowSizing.h"

#include <utility>

namespace reso
{
namespace
{
juce::Point<int> sizeOf (const juce::Component& c)
{
    return { c.getWidth(), c.getHeight() };
}
} // namespace

void HostScaledSize::scaleChanging (const juce::Component& editor, float newScale)
{
    if (newScale != scale)
        rescale = Rescale { editor.getWidth(), editor.getHeight(), scale };
    scale = newScale;
}

void HostScaledSize::parentChanged (const juce::Component& editor)
{
    rescale.reset();
    if (const auto* parent = editor.getParentComponent())
        hostSize = sizeOf (*parent);
}

juce::Point<int> HostScaledSize::sizeAfterResize (const juce::Component& editor, int narrowest, int widest)
{
    const auto given = sizeOf (editor);
    const auto* parent = editor.getParentComponent();
    const auto from = std::exchange (rescale, std::nullopt);
    if (parent == nullptr)
        return given;
    const auto host = sizeOf (*parent);

    // Across a change of scale the wrapper maps the host's window back at the old
    // scale (VST3) or the new one (LV2).
    if (from.has_value())
    {
        for (const float s : { from->scale, scale })
            if (sizing::hostSizeError (from->width, from->height, host.x, host.y, s) <= 1)
                return { from->width, from->height };
        return given;
    }

    // The editor's own resize, before the host's window follows, or a scale that rounds nothing.
    if (host == hostSize || scale == 1.0f)
        return given;
    const int width = sizing::widthForHostSize (host.x, host.y, scale, given.x, narrowest, widest);
    return width > 0 ? juce::Point<int> { width, sizing::heightFor (width) } : given;
}
} // namespace reso
