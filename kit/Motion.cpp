/*
 * Keeps the shared reduced-motion flag and a per-component still mark, and tells registered
 * listeners when either changes. The setters store the new state before notifying, so a listener
 * that reads it back sees the new value, and a call that changes nothing notifies no one.
 */
#include "Motion.h"

namespace dravik::ui::motion
{
namespace detail
{
std::atomic<bool>& flag()
{
    static std::atomic<bool> reduced { false };
    return reduced;
}

std::atomic<std::int64_t>& counter()
{
    static std::atomic<std::int64_t> steps { 0 };
    return steps;
}

const juce::Identifier& stillId()
{
    static const juce::Identifier id { "dravikMotionStill" };
    return id;
}

// The array has no lock, so registration and notification belong on one thread.
juce::Array<Listener*>& listeners()
{
    static juce::Array<Listener*> list;
    return list;
}
} // namespace detail

namespace
{
// Walks a snapshot so a listener may remove itself or others meanwhile; one
// that has left the live list is skipped.
template <typename Call>
void notify (Call call)
{
    const auto snapshot = detail::listeners();

    for (auto* listener : snapshot)
        if (detail::listeners().contains (listener))
            call (*listener);
}
} // namespace

void setReduced (bool reduced)
{
    if (detail::flag().exchange (reduced) == reduced)
        return;

    notify ([reduced] (Listener& l) { l.reduceMotionChanged (reduced); });
}

void setStill (juce::Component& component, bool still)
{
    auto& properties = component.getProperties();

    if ((bool) properties[detail::stillId()] == still)
        return;

    // Clearing removes the property; a missing one reads as false in the test above.
    if (still)
        properties.set (detail::stillId(), true);
    else
        properties.remove (detail::stillId());

    notify ([] (Listener& l) { l.motionStillChanged(); });
}

void addListener (Listener* listener)
{
    detail::listeners().addIfNotAlreadyThere (listener);
}

void removeListener (Listener* listener)
{
    detail::listeners().removeAllInstancesOf (listener);
}

// Walks up through the parents, so marking one component stills everything inside it.
bool isStill (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if ((bool) c->getProperties()[detail::stillId()])
            return true;

    return false;
}
} // namespace dravik::ui::motion
