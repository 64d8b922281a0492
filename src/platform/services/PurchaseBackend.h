#pragma once
// What the purchase service asks of a store. Three exist: a phone build's system store (not in
// this build), the demo store of desktop windows (nothing is paid: the game's own panel asks the
// player to confirm and says so in plain words), and the recording stand-in of headless runs and
// tests (a purchase waits until automation answers it).
//
// Every call comes from the main thread. A backend answers a purchase by calling the service's
// Finish (main thread) or FinishFromAnyThread (a store's own thread), never by touching game
// state itself.

#include <memory>
#include <string>

namespace engine {

struct PurchaseRequest {
    int id = 0;               // the service's number for it, from 1
    std::string product;      // the product id ("coins_2500")
    std::string title;        // what the player is buying ("2500 coins")
    std::string price;        // as the store shows it ("0.99")
};

class PurchaseBackend {
public:
    virtual ~PurchaseBackend() = default;
    virtual const char* Name() const = 0;
    // A purchase starts; the answer comes later through the service.
    virtual void Begin(const PurchaseRequest& request) = 0;
    // Whether the game shows its own confirmation panel for waiting purchases (the demo store).
    virtual bool wantsGamePanel() const { return false; }
};

// The desktop window's store: nothing is charged; the game's panel confirms.
std::unique_ptr<PurchaseBackend> CreateDemoPurchaseBackend();

}  // namespace engine
