#pragma once

#include "SceneRenderer.h"

namespace reso::scene
{
// Paints the whole frame with juce::Graphics inside the view's own paint.
// Message thread only; ready from construction and never fails.
class SceneRendererSoft : public SceneRenderer
{
public:
    explicit SceneRendererSoft(juce::Component* viewToPaint = nullptr) : view(viewToPaint) {}

    const char* name() const override { return "software"; }
    bool attach(juce::Component& host, juce::Component* viewToPaint) override;
    void detach() override { view = nullptr; }
    bool ready() const override { return true; }
    bool failed() const override { return false; }
    juce::String describe() const override { return "software (juce::Graphics)"; }
    void setWellBounds(juce::Rectangle<float>) override {}
    void setFrame(const ufuk::Frame& handed) override { frame = &handed; }
    void requestFrame() override;
    bool paintsInWell() const override { return true; }
    void paintWell(juce::Graphics& g) override;
    bool renderToImage(const ufuk::Frame& frameToRender, float scale, juce::Image& image) override;

private:
    juce::Component* view = nullptr;
    // The view owns the frame and outlives its renderer: a pointer, never a copy.
    const ufuk::Frame* frame = nullptr;
};
} // namespace reso::scene
