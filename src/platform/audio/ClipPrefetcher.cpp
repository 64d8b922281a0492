/*
 * Runs queued renders one at a time, on a worker thread where the build has threads and inside
 * Pump where it has not. Both go through makeFront, which holds the lock for the queue and flags
 * but not during the render itself. Jobs are weak references, so waiting here keeps no clip alive.
 */
#include "platform/audio/ClipPrefetcher.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>

#include "platform/audio/ClipRender.h"
#include "platform/core/Threads.h"

namespace engine {

ClipPrefetcher::~ClipPrefetcher() {
    {
        // Setting the flag under the lock keeps the worker from missing it between testing its
        // wait condition and falling asleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ClipPrefetcher::Queue(const std::vector<std::shared_ptr<ClipRender>>& renders, bool urgent) {
    if (renders.empty()) return;
    {
        std::lock_guard lock(mutex_);
        for (const auto& r : renders) {
            if (!r || r->ready()) continue;
            if (urgent) jobs_.push_front(r);
            else jobs_.push_back(r);
        }
        // Started under the lock, so two callers cannot both start a worker.
        if (kHasThreads && !thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void ClipPrefetcher::WaitIdle() {
    if (!kHasThreads) {
        while (!jobs_.empty()) Pump(1.0);
        return;
    }
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: makeFront removes a job before making it, and busy_ covers
    // that time.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<std::weak_ptr<ClipRender>> ClipPrefetcher::TakeMade() {
    std::lock_guard lock(mutex_);
    std::vector<std::weak_ptr<ClipRender>> out;
    out.swap(made_);
    return out;
}

void ClipPrefetcher::run() {
    std::vector<float> scratch;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (jobs_.empty()) {
            if (!scratch.empty() || scratch.capacity() != 0) {
                // A batch is done: give its memory back before sleeping.
                lock.unlock();
                // Swapping with an empty vector frees the memory, whereas clear() would keep the
                // capacity.
                std::vector<float>().swap(scratch);
#if defined(__GLIBC__)
                malloc_trim(0);
#endif
                lock.lock();
                continue;  // something may have come in meanwhile
            }
            idle_.notify_all();
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        }
        if (stop_) return;
        makeFront(lock, scratch);
    }
}

void ClipPrefetcher::makeFront(std::unique_lock<std::mutex>& lock, std::vector<float>& scratch) {
    // An expired reference means the clip was dropped while it waited; the job is removed and
    // nothing is made.
    std::shared_ptr<ClipRender> job = jobs_.front().lock();
    jobs_.pop_front();
    if (!job) return;
    busy_ = true;
    lock.unlock();
    const bool made = job->TryMake(scratch, keepSamples_.load());
    std::weak_ptr<ClipRender> done = job;
    job.reset();  // outside the lock: it may be the last holder
    lock.lock();
    if (made && !keepSamples_.load()) made_.push_back(std::move(done));
    busy_ = false;
}

void ClipPrefetcher::Pump(double budgetSeconds) {
    if (kHasThreads) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(budgetSeconds));
    std::vector<float> scratch;
    std::unique_lock lock(mutex_);
    while (!jobs_.empty()) {
        makeFront(lock, scratch);
        // Tested after each render, so one may overrun: with a 4 ms budget and 3 ms renders, two
        // are made in 6 ms.
        if (Clock::now() >= end) break;
    }
}

}  // namespace engine
