#pragma once
// The one door from worker threads back to game code. A worker posts a task; the World runs
// every posted task on the main thread at the start of the next frame (before input and before
// any component's callbacks), in the order posted. The windowed runner also drains it between
// frames while the game is paused, so that background/foreground notices are not held back.
// Nothing else a worker does may touch game state.
//
// A task may carry a CancelToken: when the token has been cancelled by the time the task would
// run, the task is dropped. A component that hands work to a thread keeps the token and cancels
// it in OnDestroy; the services' own requests check that their requester is still alive.
//
// @warning Post() and CancelToken are thread-safe; Drain() and Clear() belong to the main
// thread. A task posted while a drain runs waits for the next drain, so a task that posts again
// cannot hold up the frame.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {

// Shared cancellation flag; copies refer to the same flag.
class CancelToken {
public:
    CancelToken() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}
    void Cancel() const { cancelled_->store(true); }
    bool cancelled() const { return cancelled_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    void Post(Task task);
    // Dropped instead of run when `token` is cancelled by then.
    void Post(Task task, CancelToken token);

    // Runs every task posted before the call; returns how many ran (dropped ones not counted).
    size_t Drain();
    // Forgets every waiting task without running it.
    void Clear();
    size_t pending() const;

private:
    struct Entry {
        Task task;
        std::optional<CancelToken> token;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> tasks_;
};

}  // namespace engine
