/*
 * Holds posted closures under a mutex until the main thread drains them in posting order, testing
 * each one's token just before its turn.
 */
#include "platform/services/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back({std::move(task), std::nullopt});
}

void MainThreadQueue::Post(Task task, CancelToken token) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back({std::move(task), std::move(token)});
}

size_t MainThreadQueue::Drain() {
    std::vector<Entry> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping the batch out frees the lock before tasks run, so a task can Post without
        // deadlocking and its new entry waits for the next drain.
        batch.swap(tasks_);
    }
    size_t ran = 0;
    for (Entry& e : batch) {
        if (e.token && e.token->cancelled()) continue;
        e.task();
        ++ran;
    }
    return ran;
}

void MainThreadQueue::Clear() {
    std::vector<Entry> dropped;  // destroyed after the lock is released
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
