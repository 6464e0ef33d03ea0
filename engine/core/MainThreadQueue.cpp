/*
 * Collects callables under a mutex and runs them in batches outside it, so an item can post more
 * work without deadlocking.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/CallbackGuard.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) {
        return;
    }
    const std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
}

void MainThreadQueue::RunPending() {
    {
        const std::lock_guard lock(_mutex);
        if (_pending.empty()) {
            return;
        }
        _pending.swap(_running);
    }
    for (std::function<void()>& work : _running) {
        try {
            work();
        } catch (...) {
            ReportCallbackException("posted work", nullptr);
        }
    }
    // Destroys the items with their captures and leaves an empty vector for the next swap.
    _running.clear();
}

}  // namespace engine
