/*
 * Moves entries about and delivers an entry's value to its host parameter as one complete gesture.
 * Delivery is deferred, so it works on copies taken at the call, and the entry itself may be gone
 * by then.
 */
#include "EntryParam.h"

namespace reso::ui
{
EntryParam::EntryParam (EntryParam&& other)
{
    *this = std::move (other);
}

EntryParam& EntryParam::operator= (EntryParam&& other)
{
    if (this == &other)
        return *this;

    parameter = other.parameter;
    range = std::move (other.range);
    label = std::move (other.label);
    toNormalised = std::move (other.toNormalised);
    displayText = std::move (other.displayText);
    // A moved-from function is only valid, not necessarily empty.
    other.toNormalised = nullptr;
    other.displayText = nullptr;
    owner = other.owner;
    value = other.value;
    return *this;
}

EntryParam::~EntryParam() = default;

void EntryParam::endChangeGesture()
{
    juce::MessageManager::callAsync ([target = parameter, applied = value, alive = owner]
    {
        if (alive.get() == nullptr || target == nullptr)
            return;

        target->beginChangeGesture();
        // The value must already be normalised to 0…1; neither range nor toNormalised is applied
        // here.
        target->setValueNotifyingHost (applied);
        target->endChangeGesture();
    });
}

EntryParam plainEntry (juce::RangedAudioParameter* p, const juce::String& label, juce::Component& owner)
{
    EntryParam entry;
    entry.parameter = p;
    // p is dereferenced here, so it must not be null.
    entry.range = p->getNormalisableRange();
    entry.label = label;
    entry.owner = &owner;
    return entry;
}
} // namespace reso::ui
