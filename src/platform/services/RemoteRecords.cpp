/*
 * Reads JSON records from a configured endpoint and hands them to callbacks on the main thread.
 * SetEndpoint must accept an address before Read starts anything; Read then joins a pending fetch
 * of the same path or starts a new one, Interpret turns the raw reply into a result, and finish
 * gives it to the waiters. Reads that cannot start go through fail, which posts to the same queue,
 * so success and failure alike arrive during a drain, not inside Read. pending_ ties replies to
 * waiters by id, and recent_ keeps the last few outcomes.
 */
#include "platform/services/RemoteRecords.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/FieldJson.h"
#include "platform/data/Resources.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/RecordingRemoteBackend.h"

namespace engine {
namespace {

constexpr size_t kRecentKept = 8;

bool hasUnsafeCharacters(std::string_view s) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and pass
    // for a control character.
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

// The host of "scheme://host[:port][/...]", brackets of an IPv6 address removed.
std::string hostOf(std::string_view url) {
    size_t start = url.find("://");
    if (start == std::string_view::npos) return {};
    std::string_view rest = url.substr(start + 3);
    // The path is cut off before the search for '@', so one in the path is not taken for user
    // info. 'me@host:80/x' shrinks to 'me@host:80', then 'host:80', then 'host'.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') return std::string(rest.substr(1, rest.find(']') - 1));
    return std::string(rest.substr(0, rest.find(':')));
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

double RemoteRecords::ClampTimeout(double seconds) {
    // NaN, infinity, zero, negatives and values over the limit become the limit, so a read is not
    // asked to wait without end.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > kMaxTimeoutSeconds) return kMaxTimeoutSeconds;
    return seconds;
}

bool RemoteRecords::ValidPath(std::string_view path) {
    if (path.empty() || path.size() > 256 || path.front() == '/' || path.back() == '/') return false;
    // Starts as a slash so that a doubled one and a leading one fail the same test: in 'a//b' the
    // second slash sees '/' before it.
    char previous = '/';
    for (char c : path) {
        bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!word && !(c == '/' && previous != '/')) return false;
        previous = c;
    }
    return true;
}

// Reads no member state, so it can run on a backend's thread. The first failed check decides the
// error, and the body is parsed only after its size and status have passed.
RemoteResult RemoteRecords::Interpret(const RemoteReply& reply, size_t maxBytes) {
    RemoteResult r;
    if (!reply.answered) {
        r.error = reply.error.empty() ? "no answer" : reply.error;
        return r;
    }
    if (reply.oversized || reply.body.size() > maxBytes) {
        r.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
        return r;
    }
    if (reply.status != 0 && (reply.status < 200 || reply.status > 299)) {
        r.error = "HTTP status " + std::to_string(reply.status);
        if (reply.status >= 300 && reply.status <= 399) r.error += " (redirects are not followed)";
        return r;
    }
    Json value;
    std::string err;
    if (!ParseJsonText(reply.body, "the answer", value, err)) {
        r.error = "the answer is not JSON (" + err + ")";
        return r;
    }
    RemoteRecord whole(std::move(value));
    // A selectPath with nothing at it still gives ok with an absent record, so callers need
    // exists() as well.
    r.record = reply.selectPath.empty() ? whole : whole.At(reply.selectPath);
    r.ok = true;
    return r;
}

RemoteRecords::RemoteRecords(MainThreadQueue& queue)
    : queue_(queue), backend_(std::make_unique<RecordingRemoteBackend>()) {}

RemoteRecords::~RemoteRecords() {
    // Workers finish (or are cancelled) before anything they hand results to goes away.
    backend_.reset();
}

void RemoteRecords::UseBackend(std::unique_ptr<RemoteBackend> backend) {
    if (!backend) return;
    // Reads held by the old backend never complete: end them as failures.
    std::vector<Pending> orphans;
    // With pending_ emptied first, a late reply from the old backend finds no matching id in
    // finish and is dropped.
    orphans.swap(pending_);
    backend_ = std::move(backend);
    for (Pending& p : orphans)
        for (Waiter& w : p.waiters) fail(p.path, std::move(w), "the remote backend was replaced");
}

bool RemoteRecords::SetEndpoint(const std::string& endpoint) {
    endpoint_ = endpoint;
    // Cleared before the checks, so a refused endpoint makes later reads fail instead of going on
    // with the previous one.
    resolvedEndpoint_.clear();
    std::string fault;
    if (endpoint.empty() || hasUnsafeCharacters(endpoint)) {
        fault = "it is empty or holds spaces or control characters";
    } else if (startsWith(endpoint, "https://")) {
        if (hostOf(endpoint).empty()) fault = "it names no host";
    } else if (startsWith(endpoint, "http://")) {
        std::string host = hostOf(endpoint);
        // Plain HTTP would let anyone on the way change the answer: only this machine (tests).
        if (host != "127.0.0.1" && host != "localhost" && host != "::1")
            fault = "plain http is only for this machine; use https";
    } else if (startsWith(endpoint, "file:")) {
        // After the 5 characters of 'file:', '///x' passes as an absolute path, '//x' is refused
        // as naming a host, and 'data/db.json' is kept for Read to place under the assets folder.
        std::string_view rest = std::string_view(endpoint).substr(5);
        if (startsWith(rest, "//") && !startsWith(rest, "///")) fault = "a file endpoint names no host";
        else if (!startsWith(rest, "/") && (rest.empty() || rest.find("..") != std::string_view::npos))
            fault = "a file under the assets folder is named without '..'";
    } else {
        fault = "only https:, file: and local http: endpoints are read";
    }
    if (!fault.empty()) {
        LogWarning("services", "remote endpoint '" + endpoint + "' refused: " + fault);
        return false;
    }
    resolvedEndpoint_ = endpoint;
    return true;
}

void RemoteRecords::Read(std::string_view path, const Object* owner, Callback callback) {
    Waiter waiter{owner ? owner->liveness() : nullptr, std::move(callback)};
    if (!ValidPath(path)) {
        fail(std::string(path), std::move(waiter), "the path is not segments of letters, digits, '_' and '-'");
        return;
    }
    if (resolvedEndpoint_.empty()) {
        fail(std::string(path), std::move(waiter), "no usable remote endpoint is configured");
        return;
    }
    // Joining comes before the limit below, so a path already being fetched takes more waiters
    // even when the list is full.
    for (Pending& p : pending_)
        if (p.path == path) {
            p.waiters.push_back(std::move(waiter));
            return;
        }
    if (pending_.size() >= kMaxReadsUnderWay) {
        fail(std::string(path), std::move(waiter),
             "too many reads under way (" + std::to_string(kMaxReadsUnderWay) + " paths)");
        return;
    }

    RemoteFetch fetch;
    fetch.id = ++nextId_;
    fetch.path = std::string(path);
    fetch.timeoutSeconds = timeout_;
    fetch.maxBytes = kMaxBodyBytes;
    fetch.endpoint = resolvedEndpoint_;
    if (startsWith(fetch.endpoint, "file:") && !startsWith(fetch.endpoint, "file://"))
        fetch.endpoint = "file://" + Resources::Root() + "/" + fetch.endpoint.substr(5);
    pending_.push_back({fetch.id, fetch.path, {}});
    pending_.back().waiters.push_back(std::move(waiter));

    const uint64_t id = fetch.id;
    const size_t maxBytes = fetch.maxBytes;
    MainThreadQueue* queue = &queue_;
    backend_->Start(fetch, [this, queue, id, maxBytes](RemoteReply reply) {
        // On the worker: check the answer here, hand over only the finished result.
        auto result = std::make_shared<RemoteResult>(Interpret(reply, maxBytes));
        // finish runs in a drain on the main thread; the worker does not touch pending_, which
        // therefore has no lock.
        queue->Post([this, id, result] { finish(id, *result); });
    });
}

void RemoteRecords::fail(std::string path, Waiter waiter, const std::string& reason) {
    RemoteResult result;
    result.error = reason;
    auto shared = std::make_shared<Waiter>(std::move(waiter));
    queue_.Post([this, path = std::move(path), shared, result] {
        LogWarning("services", "remote read of '" + path + "' failed: " + result.error);
        // Tested when the task runs rather than when it is posted, since the owner may be
        // destroyed in between.
        bool alive = !shared->owner || shared->owner->object;
        if (alive && shared->callback) shared->callback(result);
        recent_.push_back({path, false, result.error, alive ? 1 : 0});
        if (recent_.size() > kRecentKept) recent_.pop_front();
    });
}

void RemoteRecords::finish(uint64_t id, const RemoteResult& result) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return;  // ended already (the backend was replaced)
    // Out of the list first: a callback that reads again starts a new read.
    Pending done = std::move(*it);
    pending_.erase(it);
    if (!result.ok) LogWarning("services", "remote read of '" + done.path + "' failed: " + result.error);
    int delivered = 0;
    for (Waiter& w : done.waiters) {
        // Checked inside the loop because an earlier waiter's callback may destroy the owner of a
        // later one.
        if (w.owner && !w.owner->object) continue;  // its requester was destroyed meanwhile
        if (w.callback) w.callback(result);
        ++delivered;
    }
    recent_.push_back({done.path, result.ok, result.error, delivered});
    if (recent_.size() > kRecentKept) recent_.pop_front();
}

std::vector<std::string> RemoteRecords::pendingPaths() const {
    std::vector<std::string> out;
    for (const Pending& p : pending_) out.push_back(p.path);
    return out;
}

}  // namespace engine
