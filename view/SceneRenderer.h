#pragma once

#include "UfukFrame.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace reso::scene
{
// What the display view draws its frames through. The well is 700 × 500 canvas
// units at (12, 48); painting calls get a graphics context already in canvas units.
class SceneRenderer
{
public:
    virtual ~SceneRenderer() = default;

    virtual const char* name() const = 0;
    // host: the component an OpenGL context attaches to, and whose coordinates
    // the well is given in; view: the display view.
    virtual bool attach(juce::Component& host, juce::Component* view) = 0;
    virtual void detach() = 0;
    virtual bool ready() const = 0;
    virtual bool failed() const = 0;
    virtual juce::String describe() const = 0;
    virtual void setWellBounds(juce::Rectangle<float> rect) = 0;
    // Device pixels per logical pixel as last drawn; the well is sent again when it changes.
    virtual float renderingScale() const { return 1.0f; }
    virtual void setFrame(const ufuk::Frame& frame) = 0;
    virtual void requestFrame() = 0;
    // True when the renderer paints the whole well inside the view's own paint.
    virtual bool paintsInWell() const { return false; }
    virtual void paintWell(juce::Graphics& g) {}
    // The well at 700·scale × 500·scale pixels; not used by the view.
    virtual bool renderToImage(const ufuk::Frame& frame, float scale, juce::Image& image) = 0;
};
} // namespace reso::scene
