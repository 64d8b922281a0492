#pragma once
// The purchase stand-in of headless runs and tests: remembers every purchase it was handed and
// answers none by itself; the automation command "purchase_reply" (or a test, through
// Purchases::Finish) answers the waiting one.

#include <string>
#include <vector>

#include "platform/services/PurchaseBackend.h"

namespace engine {

class RecordingPurchaseBackend : public PurchaseBackend {
public:
    const char* Name() const override { return "recording"; }
    void Begin(const PurchaseRequest& request) override { begun.push_back(request); }

    std::vector<PurchaseRequest> begun;
};

}  // namespace engine
