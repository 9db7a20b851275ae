/*
 * Eases a fade value towards 0 or 1 on a 60 Hz timer, steered by mouse events from the label and
 * its parent. The mouse handlers set the target, and the timer moves the fade and stops itself on
 * arrival.
 */
#include "DravikValueChip.h"

#include "Motion.h"

#include <cmath>

namespace dravik::ui
{
DravikValueChip::DravikValueChip() = default;

DravikValueChip::~DravikValueChip()
{
    stopWatching();
    stopTimer();
}

void DravikValueChip::stopWatching()
{
    // The safe pointer reads null when the parent was deleted first, and then there is no listener
    // to remove.
    if (auto* old = watched.getComponent())
        old->removeMouseListener (this);

    watched = nullptr;
}

void DravikValueChip::parentHierarchyChanged()
{
    juce::Label::parentHierarchyChanged();
    auto* parent = getParentComponent();

    // This call also comes when a higher ancestor changes while the parent stays the same, and
    // then the listener is already in place.
    if (parent == nullptr || parent == watched.getComponent())
        return;

    stopWatching();
    parent->addMouseListener (this, true);
    watched = parent;
}

void DravikValueChip::moveTo (float newTarget)
{
    target = newTarget;

    if (! isTimerRunning())
        startTimerHz (60);
}

// The chip hears its own events and, as a listener, those of the watched
// slider; the label's own handling applies only to its own.
void DravikValueChip::mouseEnter (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        juce::Label::mouseEnter (e);

    hovered = true;
    moveTo (1.0f);
}

void DravikValueChip::mouseExit (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        juce::Label::mouseExit (e);

    // Cleared even while a drag holds the chip, so a release outside the slider makes mouseUp
    // start the fade-out.
    hovered = false;
    // A drag that leaves the slider keeps the chip until the release.
    moveTo (e.mods.testFlags (juce::ModifierKeys::allMouseButtonModifiers) ? target : 0.0f);
}

void DravikValueChip::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        juce::Label::mouseDown (e);

    moveTo (1.0f);
}

void DravikValueChip::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        juce::Label::mouseDrag (e);

    moveTo (1.0f);
}

void DravikValueChip::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        juce::Label::mouseUp (e);

    moveTo (hovered ? 1.0f : 0.0f);
}

void DravikValueChip::timerCallback()
{
    ++motion::detail::counter();
    // Each tick covers 35 % of what is left: from 0 towards 1 it goes 0.35, 0.58, 0.73 and arrives
    // on the eleventh tick, after about 0.2 s.
    fade += (target - fade) * 0.35f;

    // Steps that shrink like this would not land on the target, so the last hundredth is jumped.
    // With motion off, the first tick jumps all the way.
    if (motion::detail::flag().load() || motion::isStill (*this) || std::abs (target - fade) < 0.01f)
    {
        fade = target;
        stopTimer();
    }

    repaint();
}
} // namespace dravik::ui
