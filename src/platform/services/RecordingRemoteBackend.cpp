/*
 * Parks each fetch with its completion callback until Reply or Fail builds an answer, which finish
 * hands to the oldest fetch matching the path.
 */
#include "platform/services/RecordingRemoteBackend.h"

#include <algorithm>

namespace engine {

void RecordingRemoteBackend::Start(const RemoteFetch& fetch, Done done) {
    ++started_;
    held_.push_back({fetch, std::move(done)});
}

std::vector<RemoteFetch> RecordingRemoteBackend::pending() const {
    std::vector<RemoteFetch> out;
    for (const Held& h : held_) out.push_back(h.fetch);
    return out;
}

bool RecordingRemoteBackend::finish(std::string_view path, RemoteReply reply) {
    auto it = std::find_if(held_.begin(), held_.end(),
                           [&](const Held& h) { return path.empty() || h.fetch.path == path; });
    if (it == held_.end()) return false;
    // Taken out of the list before it is called: a callback that starts another fetch would grow
    // held_ and could invalidate the iterator.
    Done done = std::move(it->done);
    held_.erase(it);
    done(std::move(reply));
    return true;
}

bool RecordingRemoteBackend::Reply(std::string_view path, std::string body, long status) {
    RemoteReply r;
    r.answered = true;
    r.status = status;
    // The cap applies to what a real connection would have read.
    auto it = std::find_if(held_.begin(), held_.end(),
                           [&](const Held& h) { return path.empty() || h.fetch.path == path; });
    // Same search as in finish, so the limit is that of the fetch about to be answered: with
    // maxBytes 65536, a 70000-byte body is cut to 65536 and flagged.
    if (it != held_.end() && body.size() > it->fetch.maxBytes) {
        r.oversized = true;
        body.resize(it->fetch.maxBytes);
    }
    r.body = std::move(body);
    return finish(path, std::move(r));
}

bool RecordingRemoteBackend::Fail(std::string_view path, std::string error) {
    RemoteReply r;
    r.error = error.empty() ? "failed by the test" : std::move(error);
    return finish(path, std::move(r));
}

}  // namespace engine
