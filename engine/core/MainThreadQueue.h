#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to a world's main thread from any thread. Items run in the order they were
// posted (so in post order per posting thread), each once, when the world drains the queue.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs what was posted before the call; work posted meanwhile (also by the items
    // themselves) waits for the next call. An exception escaping an item is logged and the
    // remaining items still run.
    void RunPending();

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    // Swapped with _pending to run outside the lock; both keep their capacity, so a steady
    // trickle of small items allocates nothing once they have grown.
    std::vector<std::function<void()>> _running;
};

}  // namespace engine
