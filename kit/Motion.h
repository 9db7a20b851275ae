#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>

namespace dravik::ui::motion
{
// Hears changes of the process-wide motion state; message thread only.
class Listener
{
public:
    virtual ~Listener() = default;
    virtual void reduceMotionChanged (bool reduced) = 0;
    virtual void motionStillChanged() {}
};

namespace detail
{
std::atomic<bool>& flag();
std::atomic<std::int64_t>& counter();
const juce::Identifier& stillId();
juce::Array<Listener*>& listeners();
} // namespace detail

void setReduced (bool reduced);
void setStill (juce::Component& component, bool still);
void addListener (Listener* listener);
void removeListener (Listener* listener);

// True when the component or one of its ancestors carries the still mark.
bool isStill (const juce::Component& component);
} // namespace dravik::ui::motion
