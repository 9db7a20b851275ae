#pragma once

#include "SceneRenderer.h"

#include <string>
#include <vector>

namespace kirne::test
{
// A renderer that draws nothing: it records the wells and frames it is given,
// in order, and reports the readiness and pixel scale a test sets.
class RecordingRenderer : public reso::scene::SceneRenderer
{
public:
    const char* name() const override { return "recording"; }
    bool attach(juce::Component&, juce::Component*) override { return true; }
    void detach() override {}
    bool ready() const override { return isReady; }
    bool failed() const override { return false; }
    juce::String describe() const override { return "recording"; }
    void setWellBounds(juce::Rectangle<float> rect) override
    {
        wells.push_back(rect);
        events.push_back("well");
    }
    float renderingScale() const override { return scale; }
    void setFrame(const reso::ufuk::Frame&) override { events.push_back("frame"); }
    void requestFrame() override {}
    bool renderToImage(const reso::ufuk::Frame&, float, juce::Image&) override { return false; }

    bool isReady = false;
    float scale = 1.0f;
    std::vector<juce::Rectangle<float>> wells;
    std::vector<std::string> events;
};
} // namespace kirne::test
