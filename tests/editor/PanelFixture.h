/*
 * Shared ground for panel tests: a processor, a parent component of the editor's canvas size, and
 * helpers that build mouse events and call a component's handlers directly. No window or hit
 * testing is involved, so an event reaches the component even when its point lies outside it, and
 * the panel's own checks decide what happens. Tests must therefore send presses, drags and
 * releases in the order a real mouse would.
 */
#pragma once

#include "ProcessorFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kirne::test
{
// Counts the gestures the host hears from one parameter.
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    int begins = 0;
    int ends = 0;
    int writes = 0;
};

// A processor and a canvas-sized parent for panels, with synthetic mouse
// events placed in canvas units.
class PanelFixture : public ProcessorFixture
{
protected:
    PanelFixture() { canvas.setBounds (0, 0, 1000, 560); }

    float normal (const char* id) { return param (id).getValue(); }

    size_t undoSteps() const { return proc->editState.undoStack.size(); }

    // Takes the component's position off the canvas point to get local coordinates, which is right
    // only for a direct child of the canvas. At position (240, 490), canvas point (346, 527)
    // becomes (106, 37). A downAt of (0, 0) means none was given, and the press is then placed at
    // the current point.
    static juce::MouseEvent event (juce::Component& c, juce::Point<float> canvasPoint, juce::ModifierKeys mods = {},
                                   bool dragged = false, juce::Point<float> downAt = {})
    {
        const auto origin = c.getPosition().toFloat();
        const auto local = canvasPoint - origin;
        const auto down = (downAt == juce::Point<float>() ? canvasPoint : downAt) - origin;
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), local, mods, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &c, &c, now, down, now, 1, dragged);
    }

    static void move (juce::Component& c, float x, float y) { c.mouseMove (event (c, { x, y })); }
    static void down (juce::Component& c, float x, float y, juce::ModifierKeys mods = {})
    {
        c.mouseDown (event (c, { x, y }, mods));
    }
    // No press point is passed on, so the event's own drag distance is zero; a panel has to
    // remember where its mouseDown() was.
    static void drag (juce::Component& c, float x, float y, juce::ModifierKeys mods = {}, bool dragged = true)
    {
        c.mouseDrag (event (c, { x, y }, mods, dragged));
    }
    static void up (juce::Component& c, float x, float y) { c.mouseUp (event (c, { x, y })); }
    static void wheel (juce::Component& c, float x, float y, float dy, juce::ModifierKeys mods = {})
    {
        // The braces zero the other fields, leaving a purely vertical wheel step.
        juce::MouseWheelDetails details {};
        details.deltaY = dy;
        c.mouseWheelMove (event (c, { x, y }, mods), details);
    }

    static constexpr auto shift = juce::ModifierKeys::shiftModifier;
    static constexpr auto ctrl = juce::ModifierKeys::ctrlModifier;
    static constexpr auto alt = juce::ModifierKeys::altModifier;

    // As a base-class member it outlives panels held by derived fixtures.
    juce::Component canvas;
};
} // namespace kirne::test
