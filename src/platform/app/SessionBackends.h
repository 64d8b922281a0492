#pragma once
// The service backends around a recorded session.
//
// Recording: taps around the system's app and remote backends note each answer the outside
// world gave (whether an address opened, what a remote read returned) as it reaches the game.
// Replay: stand-ins that give the recorded answers at the same moments and reach nothing
// outside, under the recorded backends' names (the dumps show those names).

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AppBackend.h"
#include "platform/services/RemoteBackend.h"

namespace engine {

class MainThreadQueue;
class SessionRecorder;

std::unique_ptr<AppBackend> TapAppBackend(std::unique_ptr<AppBackend> inner, SessionRecorder& recorder);
// The reply is noted on the main thread, from the queue, when it is handed to the service.
std::unique_ptr<RemoteBackend> TapRemoteBackend(std::unique_ptr<RemoteBackend> inner, SessionRecorder& recorder,
                                                MainThreadQueue& queue);

class ReplayAppBackend : public AppBackend {
public:
    ReplayAppBackend(std::string name, std::deque<bool> opened) : name_(std::move(name)), opened_(std::move(opened)) {}
    const char* Name() const override { return name_.c_str(); }
    // The recorded answers in order; an address the session never opened does not open.
    bool OpenUrl(const std::string&) override;
    bool Quit() override { return true; }

private:
    std::string name_;
    std::deque<bool> opened_;
};

class ReplayRemoteBackend : public RemoteBackend {
public:
    explicit ReplayRemoteBackend(std::string name) : name_(std::move(name)) {}
    const char* Name() const override { return name_.c_str(); }
    void Start(const RemoteFetch& fetch, Done done) override;
    // Hands the recorded reply to the oldest waiting fetch of `path`; false when none waits
    // (the replay has gone another way than the session).
    bool Answer(const std::string& path, RemoteReply reply);

private:
    struct Held {
        RemoteFetch fetch;
        Done done;
    };
    std::string name_;
    std::vector<Held> held_;
};

}  // namespace engine
