// The real remote read in the web build: the browser's fetch (through Emscripten's fetch
// library) for http(s) endpoints, and the same plain file read as elsewhere for the embedded
// records, which the page's packed data holds. The desktop's is CurlRemoteBackend.cpp.
//
// Bounded like the desktop's: the whole fetch by its time-out, the body by its size cap. The
// browser adds its own rules: the endpoint must allow the page's origin (CORS), and a redirect
// is followed by the browser before we see anything. Everything runs on the main thread; the
// reply is handed on from the browser's callback, never from inside Start.
//
// A fetch still in flight when the backend goes is left to end by itself (within its time-out);
// its callback then only frees what it owns.

#if defined(__EMSCRIPTEN__)

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "platform/services/RemoteBackend.h"
#include "platform/services/RemoteFileRead.h"

namespace engine {
namespace {

class FetchRemoteBackend;

struct Pending {
    FetchRemoteBackend* owner;  // null once the backend has gone
    RemoteFetch fetch;
    RemoteBackend::Done done;  // empty once the backend has gone
    double startedMs = 0;
    bool oversized = false;
};

std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g s", s);
    return buf;
}

class FetchRemoteBackend : public RemoteBackend {
public:
    ~FetchRemoteBackend() override {
        for (Pending* p : pending_) {
            p->owner = nullptr;
            p->done = nullptr;
        }
    }

    const char* Name() const override { return "network"; }

    void Start(const RemoteFetch& fetch, Done done) override {
        auto* p = new Pending{this, fetch, std::move(done), emscripten_get_now(), false};
        pending_.insert(p);
        if (fetch.endpoint.rfind("file://", 0) == 0) {
            // Answered at once, but never inside Start: on the next turn of the browser's loop.
            emscripten_async_call(&FetchRemoteBackend::fileDone, p, 0);
            return;
        }
        std::string url = fetch.endpoint;
        if (!url.empty() && url.back() != '/') url += '/';
        url += fetch.path + ".json";
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, std::lround(fetch.timeoutSeconds * 1000)));
        attr.userData = p;
        attr.onsuccess = &FetchRemoteBackend::finished;
        attr.onerror = &FetchRemoteBackend::finished;
        attr.onprogress = &FetchRemoteBackend::progress;
        if (!emscripten_fetch(&attr, url.c_str())) {
            RemoteReply r;
            r.error = "the browser could not start a fetch";
            emscripten_async_call(&FetchRemoteBackend::failedToStart, new std::pair<Pending*, RemoteReply>(p, r), 0);
        }
    }

private:
    static void hand(Pending* p, RemoteReply reply) {
        if (p->owner) p->owner->pending_.erase(p);
        if (p->done) {
            Done done = std::move(p->done);
            p->done = nullptr;
            done(std::move(reply));
        }
        delete p;
    }

    static void fileDone(void* user) {
        auto* p = static_cast<Pending*>(user);
        hand(p, ReadRemoteFile(p->fetch));
    }

    static void failedToStart(void* user) {
        auto* item = static_cast<std::pair<Pending*, RemoteReply>*>(user);
        hand(item->first, std::move(item->second));
        delete item;
    }

    static void progress(emscripten_fetch_t* f) {
        auto* p = static_cast<Pending*>(f->userData);
        if (f->totalBytes > p->fetch.maxBytes || f->dataOffset + f->numBytes > p->fetch.maxBytes) p->oversized = true;
    }

    static void finished(emscripten_fetch_t* f) {
        auto* p = static_cast<Pending*>(f->userData);
        RemoteReply r;
        if (f->status != 0) {
            // Any HTTP status is an answer; the service judges it (a 404 included).
            r.answered = true;
            r.status = f->status;
            if (p->oversized || f->numBytes > p->fetch.maxBytes) r.oversized = true;
            else r.body.assign(f->data ? f->data : "", static_cast<size_t>(f->numBytes));
        } else if (emscripten_get_now() - p->startedMs >= p->fetch.timeoutSeconds * 1000 - 1) {
            r.error = "no answer within " + secondsText(p->fetch.timeoutSeconds);
        } else {
            // The browser says no more: no connection, or the endpoint does not allow this page.
            r.error = "could not reach the endpoint (offline, or it does not allow this page)";
        }
        emscripten_fetch_close(f);
        hand(p, std::move(r));
    }

    std::unordered_set<Pending*> pending_;
};

}  // namespace

std::unique_ptr<RemoteBackend> CreateNetworkRemoteBackend() { return std::make_unique<FetchRemoteBackend>(); }

}  // namespace engine

#endif  // __EMSCRIPTEN__
