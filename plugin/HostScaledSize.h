#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace reso
{
// An editor's size through the host's scale factor. The framework's wrappers
// size the editor from the host's whole pixels and round up on the way back, so
// a width scaled by 1.5 and mapped back grows by one at each change of scale. A
// size laid down by the host (its window, the editor's parent) is therefore read
// as the size that window holds to within a pixel: the editor's own size across
// a change of scale, else the nearest size the editor's rules give. The editor
// takes that size inside the wrapper's own layout, so the host gets no request
// for it.
class HostScaledSize
{
public:
    // Before the editor's transform takes the host's new scale.
    void scaleChanging (const juce::Component& editor, float newScale);
    // After the editor's parent, the host's window, took a new size or the editor a new parent.
    void parentChanged (const juce::Component& editor);
    // The size the editor keeps after its bounds changed, with the widths its rules
    // allow; its current size when that is the one.
    juce::Point<int> sizeAfterResize (const juce::Component& editor, int narrowest, int widest);
    // The host's scale: screen pixels per pixel of the editor's own.
    float hostScale() const { return scale; }

private:
    struct Rescale
    {
        int width, height;
        float scale;
    };

    float scale = 1.0f;
    std::optional<Rescale> rescale; // the size and scale before a change of scale, until the host's window follows
    juce::Point<int> hostSize;      // the parent's size when it last changed
};
} // namespace reso
