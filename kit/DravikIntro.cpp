/*
 * Drives an intro along a position from 0 to 1.25 seconds, forwards when free and back to 0 while
 * the hold predicate is true. step() decides the next state, and handle() turns its result into
 * repaints and a timer that runs only while something moves. Painting code asks current() for a
 * frame and passes it to paintVeils(), which covers what is not yet revealed. With reduced motion
 * the position jumps to its target. A hold that changes while the timer is stopped is noticed at
 * the next update().
 */
#include "DravikIntro.h"

#include <algorithm>

namespace dravik::ui
{
namespace
{
constexpr double endPosition = 1.25;
constexpr int frameRateHz = 60;
} // namespace

DravikIntro::DravikIntro()
{
    motion::addListener (this);
}

DravikIntro::~DravikIntro()
{
    motion::removeListener (this);
    stopTimer();

    // The component may outlive this object, so its still mark is taken back.
    if (auto* component = attached.get())
        motion::setStill (*component, false);
}

void DravikIntro::attach (juce::Component& component, std::function<bool()> holdPredicate)
{
    attached = &component;
    hold = std::move (holdPredicate);
}

double DravikIntro::now() const
{
    // In seconds, the unit of every position and start time here.
    return clock ? clock() : juce::Time::getMillisecondCounterHiRes() * 0.001;
}

bool DravikIntro::held() const
{
    return hold ? hold() : false;
}

double DravikIntro::positionAt (double t) const
{
    if (direction == 0)
        return progress;

    // Position is the anchor plus the signed time since startTime. Turned back at 0.4, it stands
    // at 0.15 after 0.25 seconds and stops at 0 from 0.4 seconds on.
    return std::clamp (progress + (t - startTime) * direction, 0.0, endPosition);
}

bool DravikIntro::readyToBegin() const
{
    auto* component = attached.get();
    return component != nullptr && ! started && (forceStart || component->isShowing());
}

void DravikIntro::markStill (bool still)
{
    if (auto* component = attached.get())
        motion::setStill (*component, still);
}

void DravikIntro::begin()
{
    const auto t = now();
    const auto h = held();
    started = true;

    if (motion::detail::flag().load())
    {
        direction = 0;
        // No travel: the intro counts as finished at once, or waits at 0 while held.
        progress = h ? 0.0 : endPosition;
    }
    else
    {
        progress = 0.0;
        startTime = t;
        // A held start has no direction; step() supplies one once the hold ends.
        direction = h ? 0 : 1;
    }

    markStill (h);
}

DravikIntro::Step DravikIntro::step (double t, bool h)
{
    if (! started)
        return idle;

    const auto target = h ? 0.0 : endPosition;
    const auto p = positionAt (t);

    if (motion::detail::flag().load())
    {
        // Exact comparison works because resting positions are set from these same two constants.
        if (direction == 0 && p == target)
        {
            markStill (h && progress <= 0.0);
            return idle;
        }

        direction = 0;
        progress = target;
        markStill (h);
        return snapped;
    }

    const auto d = target > p ? 1 : (target < p ? -1 : 0);

    // A turn starts from the present position, so nothing jumps. A hold that arrives at 0.5 stores
    // 0.5 with direction -1 and needs half a second to get back to 0.
    if (d != 0 && d != direction)
    {
        progress = p;
        startTime = t;
        direction = d;
    }

    if (target > p)
        markStill (false);

    if (direction != 0)
    {
        ++motion::detail::counter();
        const auto forwardDone = direction > 0 && p >= endPosition;
        const auto backDone = direction < 0 && p <= 0.0;

        if (forwardDone || backDone)
        {
            // Stores the exact end, because positionAt() returns progress unchanged once direction
            // is 0.
            progress = forwardDone ? endPosition : 0.0;
            direction = 0;
            markStill (backDone && h);
            return arrived;
        }

        return moving;
    }

    markStill (h && progress <= 0.0);
    return idle;
}

void DravikIntro::handle (Step code)
{
    // The arriving and snapping steps repaint too, or the last frame drawn would be one short of
    // the end.
    if (code != idle)
        if (auto* component = attached.get())
            component->repaint();

    if (code == moving)
    {
        // Starting a running timer again would restart its countdown.
        if (! isTimerRunning())
            startTimerHz (frameRateHz);

        return;
    }

    stopTimer();
}

void DravikIntro::update()
{
    if (attached.get() == nullptr)
        return;

    if (readyToBegin())
        begin();

    if (started)
    {
        const auto t = now();
        handle (step (t, held()));
    }
}

void DravikIntro::timerCallback()
{
    if (attached.get() == nullptr)
    {
        stopTimer();
        return;
    }

    const auto t = now();
    handle (step (t, held()));
}

void DravikIntro::reduceMotionChanged (bool)
{
    // Runs a step at once, so an intro under way snaps to its target without waiting for the next
    // tick.
    update();
}

bool DravikIntro::current (intro::Frame& frame, int panelCount, int staggerCount)
{
    // The first paint may start the intro itself, so that it shows the opening frame and not the
    // finished picture.
    if (readyToBegin())
    {
        begin();

        if (direction != 0 && ! isTimerRunning())
            startTimerHz (frameRateHz);
    }

    if (! started)
        return false;

    const auto position = positionAt (now());

    // False tells the caller that no veils are needed.
    if (position >= endPosition)
        return false;

    frame = intro::at (std::max (position, 0.0), panelCount, staggerCount);
    return true;
}

// Must run after the normal content, since it paints over it.
void DravikIntro::paintVeils (juce::Graphics& g, const intro::Frame& frame, const DravikIntroLayers& layers)
{
    const auto& hero = layers.hero;
    const auto heroVisible = frame.heroAlpha < 1.0f || frame.heroScale != 1.0f || frame.heroFade < 1.0f;

    if (hero.getWidth() > 0 && hero.getHeight() > 0 && heroVisible)
    {
        const auto pixels = hero.getSmallestIntegerContainer();

        if (g.clipRegionIntersects (pixels))
        {
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (pixels);
            g.setFillType (layers.heroFill);
            g.fillRect (hero);

            if (layers.heroPainter)
            {
                const auto c = hero.getCentre();
                // Scales about the centre: at a scale of 0.9, a point 10 to the right of it lands
                // 9 to the right.
                const auto transform = juce::AffineTransform::translation (-c.x, -c.y)
                                           .scaled (frame.heroScale)
                                           .translated (c.x, c.y);
                layers.heroPainter (g, transform, frame.heroAlpha, frame.heroAlpha * frame.heroFade);
            }

            g.setOpacity (1.0f);
        }
    }

    // The smallest of the three counts keeps both the panel list and the reveal array within
    // bounds.
    const auto panelCount = std::min ({ layers.panels.size(), frame.panelCount, (int) frame.panels.size() });

    for (int i = 0; i < panelCount; ++i)
    {
        const auto& panel = layers.panels.getReference (i);
        const auto reveal = frame.panels[(size_t) i];

        if (reveal >= 1.0f || ! g.clipRegionIntersects (panel.rect.getSmallestIntegerContainer()))
            continue;

        juce::Graphics::ScopedSaveState save (g);
        juce::Path shape;
        shape.addRoundedRectangle (panel.rect, panel.radius);
        g.reduceClipRegion (shape);
        // A copy, since the opacity differs for each panel: a reveal of 0.25 leaves the veil at
        // 0.75.
        auto veil = layers.veil;
        veil.setOpacity (1.0f - reveal);
        g.setFillType (veil);
        g.fillRect (panel.rect);
    }

    const auto& ellipse = layers.ellipse;

    if (ellipse.getWidth() > 0 && ellipse.getHeight() > 0 && frame.ellipseReveal < 1.0f
        && g.clipRegionIntersects (ellipse.getSmallestIntegerContainer()))
    {
        juce::Graphics::ScopedSaveState save (g);
        juce::Path shape;
        shape.addEllipse (ellipse);
        // The clip gives the veil its round shape, as the fill below covers the whole bounding
        // box.
        g.reduceClipRegion (shape);
        auto fill = layers.ellipseFill;
        fill.setOpacity (1.0f - frame.ellipseReveal);
        g.setFillType (fill);
        g.fillRect (ellipse);
    }
}
} // namespace dravik::ui
