#pragma once
// The transport under the remote key-value read. Two exist: the real one (libcurl on a worker
// thread for https: endpoints, a plain file read for file: endpoints; the windowed runner
// installs it) and the recording stand-in (headless runs and tests: holds each fetch until a
// test or an automation script answers it).
//
// A backend only fetches bytes. RemoteRecords checks everything else the same way whichever
// backend answered: the HTTP status, the size cap, that the body is JSON, and for file:
// endpoints the child at the path.
//
// Life cycle, as the service calls it (main thread):
//   Start(fetch, done)   once per fetch. `done` runs exactly once, later, on any thread (a
//                        worker's, or the main thread's when a stand-in is answered) and
//                        never inside Start. It only hands the reply on; it touches no game state.
//   destruction          stops every fetch in flight and waits for its worker; a `done` that
//                        has not run by then may run during destruction or not at all.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct RemoteFetch {
    uint64_t id = 0;
    std::string endpoint;  // checked by the service: https://..., http://<loopback>..., file:///...
    std::string path;      // checked by the service: segments of A-Z a-z 0-9 _ - joined by '/'
    double timeoutSeconds = 10;    // whole fetch, already clamped
    size_t maxBytes = 64 * 1024;   // a longer body is cut off and flagged oversized
};

struct RemoteReply {
    bool answered = false;  // false: no answer came (could not connect, timed out, cancelled)
    std::string error;      // why, when not answered
    long status = 0;        // HTTP status; 0 for a file
    bool oversized = false; // the body was longer than maxBytes (and was not read to its end)
    std::string body;
    // Non-empty when the body is a whole database (a file: endpoint) and the record is the
    // child at this path.
    std::string selectPath;
};

class RemoteBackend {
public:
    using Done = std::function<void(RemoteReply)>;
    virtual ~RemoteBackend() = default;

    virtual const char* Name() const = 0;
    virtual void Start(const RemoteFetch& fetch, Done done) = 0;
};

// The real backend (CurlRemoteBackend.cpp).
std::unique_ptr<RemoteBackend> CreateNetworkRemoteBackend();

}  // namespace engine
