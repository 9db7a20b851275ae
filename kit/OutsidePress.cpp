/*
 * Listens to mouse presses on the whole desktop and passes on those that land in the watched
 * component's window but outside its screen bounds.
 */
#include "OutsidePress.h"

namespace dravik::ui
{
OutsidePress::OutsidePress (juce::Component& watched) : component (watched) {}

OutsidePress::~OutsidePress()
{
    stop();
}

// Listening on the desktop polls the pointer, so only while watching.
void OutsidePress::watch()
{
    watching = true;
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

void OutsidePress::stop()
{
    if (! watching)
        return;

    watching = false;
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

void OutsidePress::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == nullptr || e.eventComponent->getTopLevelComponent() != component.getTopLevelComponent())
        return;

    if (component.getScreenBounds().contains (e.getScreenPosition()))
        return;

    // The call goes through a copy, so the callback may replace onPress or destroy this object
    // while it runs.
    if (auto pressed = onPress)
        pressed();
}
} // namespace dravik::ui
