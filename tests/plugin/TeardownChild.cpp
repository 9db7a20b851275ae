#include "PluginProcessor.h"

#include <atomic>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Processor = std::unique_ptr<reso::ViziVidudodiv>;

// Frees the processor on a thread of its own after the message loop was told to
// stop, as a host does while it shuts down.
void deleteAfterTheLoopStopped()
{
    Processor processor = std::make_unique<reso::ViziVidudodiv>();
    juce::MessageManager::getInstance()->stopDispatchLoop();
    std::thread host ([&processor] { processor.reset(); });
    host.join();
}

// Eight threads build and free an instance each at once. The message thread
// answers while the first half are freed, then its loop is stopped under the
// rest, as when a host's last instances go while the message thread shuts down.
void eightThreadsAcrossTheStop()
{
    constexpr int count = 8;
    std::atomic<int> freed { 0 };
    std::atomic<bool> stopped { false };
    std::vector<std::thread> hosts;
    for (int i = 0; i < count; ++i)
        hosts.emplace_back ([i, &freed, &stopped] {
            Processor processor = std::make_unique<reso::ViziVidudodiv>();
            while (i >= count / 2 && ! stopped)
                std::this_thread::yield();
            processor.reset();
            ++freed;
        });

    auto* messageManager = juce::MessageManager::getInstance();
    while (freed < count / 2)
        messageManager->runDispatchLoopUntil (5);
    messageManager->stopDispatchLoop();
    stopped = true;
    for (auto& host : hosts)
        host.join();
}
} // namespace

// A process whose message loop is stopped for good: the parent times it out and
// kills it if a deletion never returns. Prints "freed" once every one returned.
int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode == "stopped")
        deleteAfterTheLoopStopped();
    else if (mode == "eight")
        eightThreadsAcrossTheStop();
    else
        return 2;
    std::cout << "freed" << std::endl;
    return 0;
}
