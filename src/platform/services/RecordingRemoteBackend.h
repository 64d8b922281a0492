#pragma once
// The remote read stand-in of headless runs and tests: every fetch waits until it is answered
// here (by a test, or by the automation commands "remote_reply" and "remote_fail"), so runs
// stay repeatable and any answer - a good record, a bad status, a body that is not JSON, a
// time-out - can be played at a chosen moment. The answer goes through the same checks as a
// real one and reaches game code at the start of the next frame.

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/RemoteBackend.h"

namespace engine {

class RecordingRemoteBackend : public RemoteBackend {
public:
    const char* Name() const override { return "recording"; }
    void Start(const RemoteFetch& fetch, Done done) override;

    // Fetches waiting for an answer, oldest first.
    std::vector<RemoteFetch> pending() const;
    // Answers the oldest waiting fetch of `path` (of any path when empty) with the record's
    // JSON text. False when no fetch of that path waits.
    bool Reply(std::string_view path, std::string body, long status = 200);
    // Ends it without an answer, as a broken connection or a time-out would.
    bool Fail(std::string_view path, std::string error);
    int started() const { return started_; }

private:
    struct Held {
        RemoteFetch fetch;
        Done done;
    };
    bool finish(std::string_view path, RemoteReply reply);

    std::vector<Held> held_;
    int started_ = 0;
};

}  // namespace engine
