#pragma once

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace dravik::ui
{
// Another thread of the host that forks each time this process forks, while
// the forking thread has not yet returned from fork(): the pipes made for that
// fork are still open, so its child holds their ends, as the child of any host
// thread that forks at that moment would. Its children sleep for the given
// seconds, one child for each of the next forks; they are killed and reaped at
// the end.
class ForkingNeighbour
{
public:
    explicit ForkingNeighbour (std::vector<unsigned> seconds) : sleeps (std::move (seconds))
    {
        // The handler runs for every fork of the process from now on; it does
        // nothing while no neighbour is active. Storage is reserved here, as a
        // fork may hold allocator locks while the handler waits.
        [[maybe_unused]] static const auto registered = pthread_atfork (nullptr, &afterFork, nullptr);
        children.reserve (sleeps.size());
        thread = std::thread ([this] { forkOnRequest(); });
        active = this;
    }

    ~ForkingNeighbour()
    {
        active = nullptr;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();

        for (const auto child : children)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, nullptr, 0);
        }
    }

    // How many children it forked.
    std::size_t forks()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return children.size();
    }

private:
    // In the parent, after a fork and before fork() returns.
    static void afterFork()
    {
        auto* neighbour = active.load();
        if (neighbour == nullptr || ::getpid() != neighbour->process)
            return;

        std::unique_lock<std::mutex> lock (neighbour->mutex);
        if (neighbour->requested == neighbour->sleeps.size())
            return;
        ++neighbour->requested;
        neighbour->changed.notify_all();
        // Bounded, so that a fault here cannot hang the test run.
        neighbour->changed.wait_for (lock, std::chrono::seconds (10),
                                     [neighbour] { return neighbour->answered == neighbour->requested; });
    }

    void forkOnRequest()
    {
        std::unique_lock<std::mutex> lock (mutex);
        for (;;)
        {
            changed.wait (lock, [this] { return stopping || answered < requested; });
            if (stopping)
                return;

            // _Fork runs no fork handlers, so it does not wait for the fork
            // that is still running them.
            const auto child = _Fork();
            if (child == 0)
            {
                ::sleep (sleeps[answered]);
                _exit (0);
            }
            if (child > 0)
                children.push_back (child);
            ++answered;
            changed.notify_all();
        }
    }

    static inline std::atomic<ForkingNeighbour*> active {};

    const std::vector<unsigned> sleeps;
    const pid_t process = ::getpid();
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t requested = 0;
    std::size_t answered = 0;
    bool stopping = false;
    std::vector<pid_t> children;
    std::thread thread;
};
} // namespace dravik::ui
