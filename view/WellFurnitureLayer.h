#pragma once

#include "Face.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace reso::ui
{
// Keeps the owner's painting in a software image at the display's physical
// resolution, repainted only after an invalidate or a change of pixel size.
class SoftwareComponentCache : public juce::CachedComponentImage
{
public:
    explicit SoftwareComponentCache(juce::Component& ownerToCache) : owner(ownerToCache) {}

    void paint(juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    juce::Component& owner;
    juce::Image image;
    bool valid = false;
};

// The furniture over the spectrum: the well's inner shadow and a draw list the
// display view refills when what it shows changes.
class WellFurnitureLayer : public juce::Component
{
public:
    WellFurnitureLayer();
    void paint(juce::Graphics& g) override;

    chrome::Face face;

private:
    // The well's inner shadow never changes but costs a blur of the whole well:
    // it is drawn once per pixel scale and reused by every repaint of a drag.
    juce::Image shadow;
    float shadowScale = 0.0f;
};

// A diamond of half-diagonal r around (x, y), as the band handles are drawn.
juce::Path diamondPath(float x, float y, float r);
} // namespace reso::ui
