#pragma once
// In-app purchases: the game asks for a product, the store (see PurchaseBackend) asks the player,
// and the answer comes back on the main thread, at the start of a frame, to the callback given
// with the request. Nothing is credited before the store says the purchase went through.
//
//   Services::Of(world()).purchases().Buy({"coins_2500", "2500 coins", "0.99"},
//       [ref = Ref<MainMenu>(this)](const PurchaseResult& r) { if (r.ok && ref) ref->credit(...); });
//
// One purchase waits at a time: a second Buy while one waits is refused (false, logged), as a
// store's own sheet would be in the way. A requester that is destroyed meanwhile simply gets
// nothing, because its callback checks its Ref.
//
// @warning Main thread only, except FinishFromAnyThread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/PurchaseBackend.h"

namespace engine {

class MainThreadQueue;

struct PurchaseResult {
    int id = 0;
    std::string product;
    bool ok = false;
    std::string reason;  // why it failed ("cancelled", ...); empty on success
};

class Purchases {
public:
    using Callback = std::function<void(const PurchaseResult&)>;

    explicit Purchases(MainThreadQueue& queue);
    ~Purchases();
    Purchases(const Purchases&) = delete;
    Purchases& operator=(const Purchases&) = delete;

    void UseBackend(std::unique_ptr<PurchaseBackend> backend);
    PurchaseBackend& backend() { return *backend_; }
    const PurchaseBackend& backend() const { return *backend_; }

    // Starts a purchase; false (logged, the callback never runs) when one is already waiting or
    // the product id is empty.
    bool Buy(PurchaseRequest request, Callback done);
    // The purchase that waits for the store's answer, if any.
    const std::optional<PurchaseRequest>& waiting() const { return waiting_; }

    // The store's answer to purchase `id`; answers to anything but the waiting purchase are
    // ignored (logged). The callback runs at the next drain of the main-thread queue.
    void Finish(int id, bool ok, const std::string& reason = {});
    void FinishFromAnyThread(int id, bool ok, std::string reason = {});

    // Finished purchases, oldest first (the last sixteen).
    const std::vector<PurchaseResult>& finished() const { return finished_; }
    // How many purchases went through (answered ok and handed to their requester) in this run.
    int succeeded() const { return succeeded_; }
    void WriteState(nlohmann::json& out) const;

private:
    void deliver(PurchaseResult result);

    MainThreadQueue& queue_;
    std::unique_ptr<PurchaseBackend> backend_;
    std::optional<PurchaseRequest> waiting_;
    Callback callback_;
    int nextId_ = 1;
    int succeeded_ = 0;
    std::vector<PurchaseResult> finished_;
};

}  // namespace engine
