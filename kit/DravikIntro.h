#pragma once

#include "IntroTimeline.h"
#include "Motion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace dravik::ui
{
// What the intro's veils cover; empty parts are not drawn.
struct DravikIntroLayers
{
    struct Panel
    {
        juce::Rectangle<float> rect;
        float radius = 0.0f;
    };

    juce::FillType veil;
    juce::Array<Panel> panels;
    juce::Rectangle<float> ellipse;
    juce::FillType ellipseFill;
    juce::Rectangle<float> hero;
    juce::FillType heroFill;
    // Graphics, transform, opacity, second opacity.
    std::function<void (juce::Graphics&, juce::AffineTransform, float, float)> heroPainter;
};

// The opening animation of an editor: 1.25 s of veils fading off its panels.
// A hold predicate keeps it at (or sends it back to) the start. Message thread only.
class DravikIntro : private juce::Timer, private motion::Listener
{
public:
    DravikIntro();
    ~DravikIntro() override;

    void attach (juce::Component& component, std::function<bool()> holdPredicate);
    void update();
    bool current (intro::Frame& frame, int panelCount, int staggerCount);

    static void paintVeils (juce::Graphics& g, const intro::Frame& frame, const DravikIntroLayers& layers);

    juce::WeakReference<juce::Component> attached;
    std::function<bool()> hold;
    std::function<double()> clock;
    bool started = false;
    bool forceStart = false;
    double progress = 1.25;
    double startTime = 0.0;
    int direction = 0;

private:
    enum Step
    {
        idle = 0,
        snapped = 1,
        arrived = 2,
        moving = 3
    };

    void timerCallback() override;
    void reduceMotionChanged (bool reduced) override;

    double now() const;
    bool held() const;
    double positionAt (double t) const;
    bool readyToBegin() const;
    void begin();
    Step step (double t, bool h);
    void handle (Step code);
    void markStill (bool still);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikIntro)
};
} // namespace dravik::ui
