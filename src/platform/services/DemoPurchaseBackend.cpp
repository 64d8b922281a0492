// The demo store of desktop windows. It takes no payment and reaches no store: a waiting purchase
// is shown by the game's own confirmation panel (which says "demo store: no real payment"), and
// the player's answer there finishes it.

#include "platform/services/PurchaseBackend.h"

namespace engine {
namespace {

class DemoPurchaseBackend : public PurchaseBackend {
public:
    const char* Name() const override { return "demo"; }
    void Begin(const PurchaseRequest&) override {}
    bool wantsGamePanel() const override { return true; }
};

}  // namespace

std::unique_ptr<PurchaseBackend> CreateDemoPurchaseBackend() { return std::make_unique<DemoPurchaseBackend>(); }

}  // namespace engine
