#pragma once

#include <memory>

namespace reso
{
// Keeps the message thread out of every callback for the life of the object, or
// gives up. Like JUCE's MessageManagerLock it posts a message that parks the
// message thread until released, but that lock retries for ever once the loop
// has been told to stop (every post fails) and waits without bound for a loop
// that never answers. This one gives up at once when the post fails, and when no
// answer comes within the deadline or the message is dropped unread.
class MessageThreadHold
{
public:
    explicit MessageThreadHold (int deadlineMs);
    ~MessageThreadHold();

    // Whether no message-thread callback can run until this is gone: true on the
    // message thread itself, on a thread that holds JUCE's lock and without a
    // message manager; false when it gave up.
    bool holds() const { return held; }

    struct Gate;

private:
    std::shared_ptr<Gate> gate;
    bool held = true;

    MessageThreadHold (const MessageThreadHold&) = delete;
    MessageThreadHold& operator= (const MessageThreadHold&) = delete;
};
} // namespace reso
