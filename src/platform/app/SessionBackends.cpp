/*
 * Wraps live app and remote backends so that their answers are recorded on the way to the game,
 * and replays such answers without going outside. A tap forwards each call to the backend it owns
 * and tells the recorder the result; remote replies first cross to the main thread through the
 * queue. In replay, a fetch is held until Answer is called with its path. The recorder and the
 * queue are held by reference and must outlive the taps and their pending replies.
 */
#include "platform/app/SessionBackends.h"

#include <algorithm>

#include "platform/app/SessionRecorder.h"
#include "platform/services/MainThreadQueue.h"

namespace engine {
namespace {

class TappedApp : public AppBackend {
public:
    TappedApp(std::unique_ptr<AppBackend> inner, SessionRecorder& recorder)
        : inner_(std::move(inner)), recorder_(recorder) {}
    const char* Name() const override { return inner_->Name(); }
    bool OpenUrl(const std::string& url) override {
        const bool opened = inner_->OpenUrl(url);
        recorder_.Url(opened);
        return opened;
    }
    bool Quit() override { return inner_->Quit(); }

private:
    std::unique_ptr<AppBackend> inner_;
    SessionRecorder& recorder_;
};

class TappedRemote : public RemoteBackend {
public:
    TappedRemote(std::unique_ptr<RemoteBackend> inner, SessionRecorder& recorder, MainThreadQueue& queue)
        : inner_(std::move(inner)), recorder_(recorder), queue_(queue) {}
    const char* Name() const override { return inner_->Name(); }
    void Start(const RemoteFetch& fetch, Done done) override {
        // The callback captures these pointers and a copy of the path instead of this or fetch, so
        // it depends on neither the tap nor the caller's fetch staying alive.
        SessionRecorder* recorder = &recorder_;
        MainThreadQueue* queue = &queue_;
        inner_->Start(fetch, [recorder, queue, path = fetch.path, done = std::move(done)](RemoteReply reply) {
            // On the worker: the moment the game hears of it is the main thread's, so it is
            // noted there; the reply then goes on as it would have.
            queue->Post([recorder, path, done, reply = std::move(reply)]() mutable {
                // Recording comes first because the next line moves the reply away.
                recorder->Remote(path, reply);
                done(std::move(reply));
            });
        });
    }

private:
    std::unique_ptr<RemoteBackend> inner_;
    SessionRecorder& recorder_;
    MainThreadQueue& queue_;
};

}  // namespace

std::unique_ptr<AppBackend> TapAppBackend(std::unique_ptr<AppBackend> inner, SessionRecorder& recorder) {
    return std::make_unique<TappedApp>(std::move(inner), recorder);
}

std::unique_ptr<RemoteBackend> TapRemoteBackend(std::unique_ptr<RemoteBackend> inner, SessionRecorder& recorder,
                                                MainThreadQueue& queue) {
    return std::make_unique<TappedRemote>(std::move(inner), recorder, queue);
}

bool ReplayAppBackend::OpenUrl(const std::string&) {
    if (opened_.empty()) return false;
    const bool opened = opened_.front();
    opened_.pop_front();
    return opened;
}

void ReplayRemoteBackend::Start(const RemoteFetch& fetch, Done done) { held_.push_back({fetch, std::move(done)}); }

bool ReplayRemoteBackend::Answer(const std::string& path, RemoteReply reply) {
    // The search runs from the front: with "a", "b", "a" held, answering "a" takes the first and
    // leaves "b", "a".
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.fetch.path == path; });
    if (it == held_.end()) return false;
    // The callback is taken out and its entry erased before the call, since done may start another
    // fetch, and growing held_ would invalidate the iterator.
    Done done = std::move(it->done);
    held_.erase(it);
    done(std::move(reply));
    return true;
}

}  // namespace engine
