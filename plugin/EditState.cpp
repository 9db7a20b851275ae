/*
 * Keeps undo, redo and the A and B slots as lists of normalised parameter values. A user's gesture
 * or a grouped edit pushes the values from before the change; undo, redo and a slot change set
 * parameters through apply, whose own gestures are ignored by way of the applying flag. The lists
 * hold values by position, so they fit only the parameter order found in the constructor. The lock
 * guards stacks and slots and is released before parameters are set or listeners told.
 */
#include "EditState.h"

#include "StrictNumber.h"

#include <cmath>

namespace reso
{
namespace
{
constexpr float sameValueTolerance = 1e-7f;

// Each piece yields one value, an unreadable one 0, so the later ones keep their place: "0.5,x,2"
// becomes 0.5, 0, 1. An empty field gives an empty list, not a list with one zero.
EditState::Snapshot readList (const juce::String& field)
{
    EditState::Snapshot list;
    if (field.isEmpty())
        return list;
    for (const auto& piece : juce::StringArray::fromTokens (field, ",", ""))
    {
        // The host state comes from a project file: keep every value a parameter can take.
        const auto v = dravik::readFiniteNumber (piece);
        list.push_back (v ? (float) juce::jlimit (0.0, 1.0, *v) : 0.0f);
    }
    return list;
}

juce::String writeList (const EditState::Snapshot& s)
{
    juce::StringArray pieces;
    for (auto v : s)
        pieces.add (juce::String (v, 7));
    return pieces.joinIntoString (",");
}
} // namespace

EditState::EditState (juce::AudioProcessorValueTreeState& t) : tree (t)
{
    // The order found here is the order of every snapshot and of the saved text.
    for (auto* p : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID() != "delta" && ranged->getParameterID() != "bypass")
                params.push_back (ranged);

    for (auto* p : params)
        p->addListener (this);
    slotA = take();
}

EditState::~EditState()
{
    alive->store (false);
    for (auto* p : params)
        p->removeListener (this);
}

bool EditState::equal (const Snapshot& a, const Snapshot& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs (a[i] - b[i]) > sameValueTolerance)
            return false;
    return true;
}

EditState::Snapshot EditState::take() const
{
    Snapshot s;
    s.reserve (params.size());
    for (auto* p : params)
        s.push_back (p->getValue());
    return s;
}

// Parameters already within the tolerance get no gesture, so the host is told just of real
// changes. If the list is shorter than params, the remaining parameters stay as they are.
void EditState::apply (const Snapshot& s)
{
    applying = true;
    for (size_t i = 0; i < s.size() && i < params.size(); ++i)
    {
        auto* p = params[i];
        if (std::abs (p->getValue() - s[i]) > sameValueTolerance)
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (s[i]);
            p->endChangeGesture();
        }
    }
    applying = false;
}

// Takes the values from before the change. A new step empties the redo stack, whose entries
// followed from a state now left, and step 201 pushes out the oldest.
void EditState::push (const Snapshot& s)
{
    {
        const juce::ScopedLock sl (lock);
        undoStack.push_back (s);
        if (undoStack.size() > maxUndoSteps)
            undoStack.erase (undoStack.begin());
        redoStack.clear();
    }
    notify();
}

// However many parameters the change sets, it makes a single step, and none if the values end
// where they began. Their gestures are ignored meanwhile, or each would add its own step.
void EditState::edit (const std::function<void()>& change)
{
    const auto before = take();
    applying = true;
    change();
    applying = false;
    if (! equal (before, take()))
        push (before);
}

void EditState::undo()
{
    Snapshot s;
    {
        const juce::ScopedLock sl (lock);
        if (undoStack.empty())
            return;
        // The present values are saved for redo before the older ones replace them; redo mirrors
        // this.
        redoStack.push_back (take());
        s = std::move (undoStack.back());
        undoStack.pop_back();
    }
    apply (s);
    notify();
}

void EditState::redo()
{
    Snapshot s;
    {
        const juce::ScopedLock sl (lock);
        if (redoStack.empty())
            return;
        undoStack.push_back (take());
        s = std::move (redoStack.back());
        redoStack.pop_back();
    }
    apply (s);
    notify();
}

void EditState::selectSlot (bool b)
{
    Snapshot target;
    {
        const juce::ScopedLock sl (lock);
        if (b == activeIsB)
            return;
        (activeIsB ? slotB : slotA) = take();
        // On the first visit B starts as a copy of the current values, so nothing audible changes
        // until it is edited.
        if (b && ! slotBTouched)
        {
            slotB = take();
            slotBTouched = true;
        }
        activeIsB = b;
        target = activeIsB ? slotB : slotA;
    }
    apply (target);
    notify();
}

void EditState::copyActiveToOther()
{
    {
        const juce::ScopedLock sl (lock);
        slotA = take();
        slotB = slotA;
        slotBTouched = true;
    }
    notify();
}

juce::String EditState::serialise() const
{
    // The stored copy of the active slot is as old as the last slot change, so the live values are
    // written in its place.
    const auto live = take();
    const juce::ScopedLock sl (lock);
    return juce::String (activeIsB ? "B" : "A") + ";" + (slotBTouched ? "1" : "0") + ";"
           + writeList (activeIsB ? slotA : live) + ";" + writeList (activeIsB ? live : slotB);
}

void EditState::restore (const juce::String& text)
{
    const auto fields = juce::StringArray::fromTokens (text, ";", "");
    if (fields.size() != 4)
        return;

    auto listA = readList (fields[2]);
    auto listB = readList (fields[3]);

    // States written before "low_protect" existed lack its value at the end.
    const auto lowProtectDefault = params.empty() ? 1.0f : params.back()->getDefaultValue();
    for (auto* list : { &listA, &listB })
        if (list->size() + 1 == params.size())
            list->push_back (lowProtectDefault);

    // All checks come before the first assignment, so a text that does not fit leaves slots and
    // history as they were.
    if (listA.size() != params.size() || listB.size() != listA.size())
        return;

    {
        const juce::ScopedLock sl (lock);
        activeIsB = fields[0] == "B";
        slotBTouched = fields[1] == "1";
        slotA = std::move (listA);
        slotB = std::move (listB);
        // The old steps belong to the session before the restore. The parameters themselves are
        // not set here.
        undoStack.clear();
        redoStack.clear();
    }
    notify();
}

void EditState::parameterGestureChanged (int, bool starting)
{
    if (applying)
        return;
    if (starting)
    {
        // Overlapping gestures count as one: the values are taken when the first begins and
        // compared when the last ends, so two controls moved together give one undo step.
        if (gestureDepth++ == 0)
            gestureStart = take();
        return;
    }
    // An end without a counted start, as when the start came while applying was set, is ignored.
    if (gestureDepth > 0 && --gestureDepth == 0)
    {
        if (! equal (gestureStart, take()))
            push (gestureStart);
    }
}

void EditState::notify()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && mm->isThisTheMessageThread())
    {
        if (onChange)
            onChange();
        return;
    }
    // The flag is captured by value and tested first, because the object behind this may be gone
    // when the message runs.
    juce::MessageManager::callAsync ([this, flag = alive] {
        if (flag->load() && onChange)
            onChange();
    });
}
bool EditState::undoAvailable() const
{
    const juce::ScopedLock sl (lock);
    return ! undoStack.empty();
}

bool EditState::redoAvailable() const
{
    const juce::ScopedLock sl (lock);
    return ! redoStack.empty();
}

bool EditState::slotBActive() const
{
    const juce::ScopedLock sl (lock);
    return activeIsB;
}
} // namespace reso
