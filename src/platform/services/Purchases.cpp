/*
 * Carries one purchase at a time from request to callback. Buy stores the request and its callback
 * and hands the request to the backend; Finish matches the answer by id, frees the slot and posts
 * a task that records the result and calls the requester. Answers from other threads are first
 * posted to the same queue, so they too reach the purchase state during a drain.
 */
#include "platform/services/Purchases.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/RecordingPurchaseBackend.h"

namespace engine {
namespace {
constexpr size_t kKeptResults = 16;
}

Purchases::Purchases(MainThreadQueue& queue)
    : queue_(queue), backend_(std::make_unique<RecordingPurchaseBackend>()) {}

Purchases::~Purchases() = default;

void Purchases::UseBackend(std::unique_ptr<PurchaseBackend> backend) {
    // A null argument leaves the current backend in place, so backend() keeps an object to refer
    // to.
    if (backend) backend_ = std::move(backend);
}

bool Purchases::Buy(PurchaseRequest request, Callback done) {
    if (request.product.empty()) {
        LogWarning("services", "a purchase needs a product id");
        return false;
    }
    if (waiting_) {
        LogWarning("services", "purchase of '" + request.product + "' refused: '" + waiting_->product +
                                   "' is still waiting for the store");
        return false;
    }
    request.id = nextId_++;
    // Stored before Begin, so a backend that answers from inside that call finds its purchase
    // waiting.
    waiting_ = request;
    callback_ = std::move(done);
    backend_->Begin(request);
    return true;
}

void Purchases::Finish(int id, bool ok, const std::string& reason) {
    if (!waiting_ || waiting_->id != id) {
        LogWarning("services", "store answer for purchase " + std::to_string(id) + " ignored: it is not waiting");
        return;
    }
    PurchaseResult r{id, waiting_->product, ok, ok ? std::string() : (reason.empty() ? "failed" : reason)};
    waiting_.reset();
    // Moved out and cleared because waiting_ is already empty: a new Buy may store its own
    // callback before this task drains.
    Callback cb = std::move(callback_);
    callback_ = nullptr;
    // Delivered at the start of the next frame, like an answer from a store's own thread, so a
    // requester never sees its answer inside its own Buy call or a button's click.
    queue_.Post([this, r, cb = std::move(cb)] {
        deliver(r);
        if (cb) cb(r);
        if (r.ok) ++succeeded_;
    });
}

void Purchases::FinishFromAnyThread(int id, bool ok, std::string reason) {
    // Finish posts again from within a drain, so the requester's callback runs one drain later
    // than Finish itself.
    queue_.Post([this, id, ok, reason = std::move(reason)] { Finish(id, ok, reason); });
}

void Purchases::deliver(PurchaseResult result) {
    finished_.push_back(std::move(result));
    if (finished_.size() > kKeptResults) finished_.erase(finished_.begin());
}

void Purchases::WriteState(nlohmann::json& out) const {
    using Json = nlohmann::json;
    Json done = Json::array();
    for (const PurchaseResult& r : finished_) {
        Json e = {{"id", r.id}, {"product", r.product}, {"ok", r.ok}};
        if (!r.ok) e["reason"] = r.reason;
        done.push_back(std::move(e));
    }
    out = {{"backend", backend_->Name()}, {"finished", std::move(done)}};
    if (waiting_)
        out["waiting"] = {{"id", waiting_->id}, {"product", waiting_->product}, {"title", waiting_->title},
                          {"price", waiting_->price}};
    else
        out["waiting"] = nullptr;
}

}  // namespace engine
