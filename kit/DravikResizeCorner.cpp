/*
 * Draws the resize corner as a small stroked glyph and passes the start and end of a drag to
 * callbacks, leaving the resizing itself to the framework's corner class. Colours are looked up at
 * each paint, so a changed look shows at the next repaint.
 */
#include "DravikResizeCorner.h"

#include "DravikLookAndFeel.h"

namespace dravik::ui
{
DravikResizeCorner::DravikResizeCorner (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* boundsConstrainer)
    : juce::ResizableCornerComponent (componentToResize, boundsConstrainer)
{
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    setRepaintsOnMouseActivity (true);
}

DravikResizeCorner::~DravikResizeCorner() = default;

const juce::Path& DravikResizeCorner::glyph()
{
    static const juce::Path path = juce::Drawable::parseSVGPath ("M21 8v11a2 2 0 0 1-2 2H8 M17 13l-4 4");
    return path;
}

juce::Colour DravikResizeCorner::restColour (const juce::Component& component)
{
    return kitLook (component).ground.textMid;
}

juce::Colour DravikResizeCorner::hoverColour (const juce::Component& component)
{
    return kitLook (component).accent;
}

void DravikResizeCorner::mouseDown (const juce::MouseEvent& e)
{
    // Runs before the base class notes the starting bounds, so the callback comes ahead of any
    // size change.
    if (onDragStart)
        onDragStart (e);

    juce::ResizableCornerComponent::mouseDown (e);
    repaint();
}

void DravikResizeCorner::mouseUp (const juce::MouseEvent& e)
{
    // The base class ends the resize first, so onDragEnd runs with the drag already finished.
    juce::ResizableCornerComponent::mouseUp (e);

    if (onDragEnd)
        onDragEnd();

    repaint();
}

void DravikResizeCorner::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto s = juce::jmin (bounds.getWidth(), bounds.getHeight());

    if (s < 8.0f)
        return;

    const auto active = isMouseOverOrDragging() || isMouseButtonDown();
    g.setColour (active ? hoverColour (*this) : restColour (*this));

    // The glyph is drawn on a 24-unit grid. The transform moves the path's points but not the
    // stroke width, so the width is scaled by hand: an 18-pixel corner gives scale 0.75 and a
    // 1.5-pixel line.
    const auto scale = s / 24.0f;
    const auto transform = juce::AffineTransform::scale (scale)
                               .translated (bounds.getRight() - s, bounds.getBottom() - s);
    g.strokePath (glyph(),
                  juce::PathStrokeType (2.0f * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  transform);
}
} // namespace dravik::ui
