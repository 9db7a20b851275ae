#include "MessageThreadHold.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <utility>

namespace reso
{
struct MessageThreadHold::Gate
{
    juce::WaitableEvent answered { true };
    juce::WaitableEvent released { true };
    std::atomic<bool> parked { false };
};

namespace
{
class ParkingMessage final : public juce::MessageManager::MessageBase
{
public:
    explicit ParkingMessage (std::shared_ptr<MessageThreadHold::Gate> g) : gate (std::move (g)) {}

    // Also reached when the message manager drops the message unread: then nobody
    // will ever answer, and the waiting thread need not wait out its deadline.
    ~ParkingMessage() override { gate->answered.signal(); }

    void messageCallback() override
    {
        gate->parked = true;
        gate->answered.signal();
        gate->released.wait();
    }

private:
    std::shared_ptr<MessageThreadHold::Gate> gate;
};
} // namespace

MessageThreadHold::MessageThreadHold (int deadlineMs)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
        return;

    // The post fails once the loop has been told to stop; the message is then freed.
    gate = std::make_shared<Gate>();
    if (! (new ParkingMessage (gate))->post())
    {
        gate = nullptr;
        held = false;
        return;
    }

    gate->answered.wait (deadlineMs);
    held = gate->parked;
    // Given up: a late answer passes straight through.
    if (! held)
        gate->released.signal();
}

MessageThreadHold::~MessageThreadHold()
{
    if (gate != nullptr)
        gate->released.signal();
}
} // namespace reso
