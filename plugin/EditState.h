#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace reso
{
// Undo and redo of parameter edits and the two comparison slots A and B. Watches
// every parameter except "delta" and "bypass"; one undo step per completed gesture
// or grouped edit.
class EditState : private juce::AudioProcessorParameter::Listener
{
public:
    using Snapshot = std::vector<float>;

    explicit EditState (juce::AudioProcessorValueTreeState& tree);
    ~EditState() override;

    Snapshot take() const;
    void apply (const Snapshot& s);
    void push (const Snapshot& s);
    void edit (const std::function<void()>& change);

    void undo();
    void redo();
    void selectSlot (bool b);
    void copyActiveToOther();

    // Read under the lock: the host may restore the slots on its own thread.
    bool undoAvailable() const;
    bool redoAvailable() const;
    bool slotBActive() const;

    // The "ab" text the host state carries.
    juce::String serialise() const;
    void restore (const juce::String& text);

    static bool equal (const Snapshot& a, const Snapshot& b);

    // Always called on the message thread; set and emptied by the editor.
    std::function<void()> onChange;

    juce::AudioProcessorValueTreeState& tree;
    std::vector<juce::RangedAudioParameter*> params;
    std::vector<Snapshot> undoStack;
    std::vector<Snapshot> redoStack;
    Snapshot gestureStart;
    int gestureDepth = 0;
    bool applying = false;
    Snapshot slotA;
    Snapshot slotB;
    bool activeIsB = false;
    bool slotBTouched = false;

    static constexpr size_t maxUndoSteps = 200;

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override;
    void notify();

    // The host saves and restores the slots on a thread of its own while the editor
    // edits them on the message thread; parameters are never set while it is held.
    mutable juce::CriticalSection lock;

    // Cleared by the destructor, so a notification posted from another thread
    // does nothing once the edit state is gone; one already running is waited for
    // by the processor, which destroys the edit state under the message thread's lock.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE (EditState)
};
} // namespace reso
