#pragma once
// A worker thread that makes the samples of deferred clips ahead of their first play, so that
// neither loading nor playing waits for the synthesiser. The audio service owns one; it starts
// on the first job and is joined when the service goes (after the render in hand, if any).
//
// Hand-off: jobs go in under the queue's lock; results come back through the ClipRender
// itself (see ClipRender.h), which the main thread polls with ready() - the worker never
// touches game or audio-service state. A render the main thread needs before the worker has
// reached it is simply made there; the worker then finds it done and skips it.
//
// Where the build has no threads (the web), nothing runs behind the game's back: Pump() makes
// queued renders on the main thread, a few milliseconds' worth per frame.
//
// While idle after a batch, the worker lets go of its scratch buffer and hands freed memory
// back to the system, so the renders leave no freed megabytes in the process.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ClipRender;

class ClipPrefetcher {
public:
    ClipPrefetcher() = default;
    ~ClipPrefetcher();
    ClipPrefetcher(const ClipPrefetcher&) = delete;
    ClipPrefetcher& operator=(const ClipPrefetcher&) = delete;

    // Renders wanted soon; `urgent` ones go before those already waiting (a loop that was
    // asked to play). The queue holds them weakly: a clip dropped meanwhile is not made.
    void Queue(const std::vector<std::shared_ptr<ClipRender>>& renders, bool urgent = false);
    // False for a device that keeps copies of its own: effects the sound cache holds are then
    // only looked up there, not read into memory (see ClipRender::TryMake).
    void SetKeepSamples(bool keep) { keepSamples_ = keep; }
    // Blocks until the queue is empty and the worker idle (tests, benchmarks). Without
    // threads, makes every queued render first.
    void WaitIdle();
    // Without threads: makes queued renders until `budgetSeconds` have passed (at least one).
    // Does nothing where a worker makes them.
    void Pump(double budgetSeconds);
    // The renders the worker made since the last call while not keeping samples (for the main
    // thread, which lets go of what the device will copy anyway).
    std::vector<std::weak_ptr<ClipRender>> TakeMade();

private:
    void run();
    // Makes the job at the queue's front; called with the lock held, which it lets go meanwhile.
    void makeFront(std::unique_lock<std::mutex>& lock, std::vector<float>& scratch);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::weak_ptr<ClipRender>> jobs_;
    std::vector<std::weak_ptr<ClipRender>> made_;
    bool stop_ = false;
    std::atomic<bool> keepSamples_{true};
    bool busy_ = false;
    std::thread thread_;
};

}  // namespace engine
