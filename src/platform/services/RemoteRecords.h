#pragma once
// The remote key-value read: one asynchronous read of the record at a path of the game's
// database, answered on the main thread.
//
//   Services::Of(world()).remote().Read("Admob", this, [this](const RemoteResult& r) {
//       if (!r.ok) return;                                  // logged by the service
//       InterstitialF = r.record.Child("Interstitial").Text(InterstitialF);
//   });
//
// The callback runs exactly once, on the main thread at the start of a later frame (never
// inside Read), unless its owner has been destroyed by then: then it is dropped. Every fault
// completes as a failure with a reason, and is logged as "services: remote read of 'PATH'
// failed: REASON": no answer (could not connect, or none within the time-out), an HTTP status
// other than 2xx (a redirect is not followed), a body over the size cap, a body that is not
// JSON. A path that holds nothing is a success with an absent record.
//
// Bounds: the whole read takes at most the time-out (at most 10 s); bodies over 64 KiB are
// refused; TLS is verified. Endpoints: "https://host/base" (the record at PATH is read from
// base/PATH.json), "http://" only to this machine (tests), "file:NAME" for a JSON file under
// the assets folder that holds the whole database ("file:///absolute/path" outside it).
//
// A read of a path whose read is still under way joins it rather than starting another, so a
// caller that asks every frame until it has its answer keeps one transfer going, not hundreds;
// at most kMaxReadsUnderWay different paths are read at once (more fail at once, logged).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/services/RemoteBackend.h"
#include "platform/services/RemoteRecord.h"

namespace engine {

class MainThreadQueue;

struct RemoteResult {
    bool ok = false;
    std::string error;    // why not ok
    RemoteRecord record;  // the record at the path when ok (absent when nothing is there)
};

class RemoteRecords {
public:
    static constexpr double kMaxTimeoutSeconds = 10;
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr size_t kMaxReadsUnderWay = 8;
    // A time-out in (0, 10]: larger, non-positive and non-finite values give 10.
    static double ClampTimeout(double seconds);
    // The checks every answer goes through, whichever backend gave it. Thread-safe.
    static RemoteResult Interpret(const RemoteReply& reply, size_t maxBytes);
    // Whether a path may be read: segments of A-Z a-z 0-9 _ - separated by single '/'.
    static bool ValidPath(std::string_view path);

    explicit RemoteRecords(MainThreadQueue& queue);
    ~RemoteRecords();
    RemoteRecords(const RemoteRecords&) = delete;
    RemoteRecords& operator=(const RemoteRecords&) = delete;

    void UseBackend(std::unique_ptr<RemoteBackend> backend);
    RemoteBackend& backend() { return *backend_; }

    // False (logged) when the endpoint is refused; reads then fail until a good one is set.
    bool SetEndpoint(const std::string& endpoint);
    const std::string& endpoint() const { return endpoint_; }
    void SetTimeout(double seconds) { timeout_ = ClampTimeout(seconds); }
    double timeout() const { return timeout_; }

    using Callback = std::function<void(const RemoteResult&)>;
    // `owner` may be null: the callback then runs whatever happens to the scene.
    void Read(std::string_view path, const Object* owner, Callback callback);

    // Paths whose read is under way, oldest first.
    std::vector<std::string> pendingPaths() const;
    size_t pendingCount() const { return pending_.size(); }
    // The last few completed reads, oldest first (for dumps).
    struct Completed {
        std::string path;
        bool ok;
        std::string error;
        int delivered;  // callbacks run; the others' owners were gone
    };
    const std::deque<Completed>& recent() const { return recent_; }

private:
    struct Waiter {
        std::shared_ptr<detail::Liveness> owner;  // null: no owner
        Callback callback;
    };
    struct Pending {
        uint64_t id;
        std::string path;
        std::vector<Waiter> waiters;
    };
    void fail(std::string path, Waiter waiter, const std::string& reason);
    void finish(uint64_t id, const RemoteResult& result);

    MainThreadQueue& queue_;
    std::unique_ptr<RemoteBackend> backend_;
    std::string endpoint_;
    std::string resolvedEndpoint_;  // what backends get; empty when the endpoint was refused
    double timeout_ = kMaxTimeoutSeconds;
    uint64_t nextId_ = 0;
    std::vector<Pending> pending_;
    std::deque<Completed> recent_;
};

}  // namespace engine
