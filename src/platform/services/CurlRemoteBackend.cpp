// The real remote read: libcurl on one worker thread per fetch, and plain file reads for the
// embedded records. The only file of the services that includes curl.
//
// Each fetch is bounded: the whole transfer by the fetch's time-out, the body by its size cap
// (checked against Content-Length before the body arrives and again on every chunk, for bodies
// sent without a length), redirects are not followed, TLS peers and host names are verified,
// and only http/https are spoken. Destroying the backend aborts every transfer from curl's
// progress callback and joins the workers, so no thread outlives the World.
//
// The web build has no curl: FetchRemoteBackend.cpp is its transport.

#if !defined(__EMSCRIPTEN__)

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <list>
#include <mutex>
#include <thread>

#include "platform/services/RemoteBackend.h"
#include "platform/services/RemoteFileRead.h"

namespace engine {
namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    const RemoteFetch* fetch;
    const std::atomic<bool>* stopping;
    std::string body;
    bool oversized = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->fetch->maxBytes) {
        t->oversized = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g s", s);
    return buf;
}

RemoteReply fetchHttp(const RemoteFetch& f, const std::atomic<bool>& stopping) {
    RemoteReply r;
    CURL* h = curl_easy_init();
    if (!h) {
        r.error = "the network library could not start a transfer";
        return r;
    }
    std::string url = f.endpoint;
    if (!url.empty() && url.back() != '/') url += '/';
    url += f.path + ".json";
    Transfer t{&f, &stopping, {}, false};
    char errbuf[CURL_ERROR_SIZE] = {0};
    const long timeoutMs = std::max(1L, static_cast<long>(std::lround(f.timeoutSeconds * 1000)));

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for DNS time-outs
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(f.maxBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "FreezeBrawl/1");

    CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(h);

    if (t.oversized || code == CURLE_FILESIZE_EXCEEDED) {
        r.answered = true;
        r.status = status;
        r.oversized = true;
        return r;
    }
    switch (code) {
        case CURLE_OK:
            r.answered = true;
            r.status = status;
            r.body = std::move(t.body);
            break;
        case CURLE_OPERATION_TIMEDOUT: r.error = "no answer within " + secondsText(f.timeoutSeconds); break;
        case CURLE_ABORTED_BY_CALLBACK: r.error = "cancelled"; break;
        default: r.error = *errbuf ? errbuf : curl_easy_strerror(code); break;
    }
    return r;
}

class CurlRemoteBackend : public RemoteBackend {
public:
    CurlRemoteBackend() { initCurlOnce(); }

    ~CurlRemoteBackend() override {
        stopping_ = true;
        std::list<Worker> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (Worker& w : workers) w.thread.join();
    }

    const char* Name() const override { return "network"; }

    void Start(const RemoteFetch& fetch, Done done) override {
        std::lock_guard lock(mutex_);
        reapFinished();
        Worker& w = workers_.emplace_back();
        w.thread = std::thread([this, fetch, done = std::move(done), finished = &w.finished]() {
            const bool isFile = fetch.endpoint.rfind("file://", 0) == 0;
            RemoteReply reply = isFile ? ReadRemoteFile(fetch) : fetchHttp(fetch, stopping_);
            done(std::move(reply));
            finished->store(true);
        });
    }

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> finished{false};
    };
    // Joins workers that are done; called with the lock held.
    void reapFinished() {
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->finished.load()) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::list<Worker> workers_;  // a list: workers refer to their own `finished` flag
};

}  // namespace

std::unique_ptr<RemoteBackend> CreateNetworkRemoteBackend() { return std::make_unique<CurlRemoteBackend>(); }

}  // namespace engine

#endif  // !__EMSCRIPTEN__
