#pragma once
// The purchase stand-in of headless runs and tests: remembers the purchases it was handed (the
// latest kHistory at least, all of them counted) and answers none by itself; the automation command "purchase_reply" (or a test, through
// Purchases::Finish) answers the waiting one.

#include <string>
#include <vector>

#include "platform/core/History.h"
#include "platform/services/PurchaseBackend.h"

namespace engine {

class RecordingPurchaseBackend : public PurchaseBackend {
public:
    const char* Name() const override { return "recording"; }
    static constexpr size_t kHistory = 256;

    void Begin(const PurchaseRequest& request) override {
        ++begunTotal;
        AppendToHistory(begun, request, kHistory);
    }

    std::vector<PurchaseRequest> begun;
    long long begunTotal = 0;  // every purchase handed over, kept or not
};

}  // namespace engine
