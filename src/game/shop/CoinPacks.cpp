#include "game/shop/CoinPacks.h"

#include <string>

#include "game/shop/CoinsMAnager2.h"
#include "game/shop/CoinsManager.h"
#include "game/base/Wallet.h"
#include "game/base/GlobalAudioPlayer.h"
#include "platform/services/Services.h"

namespace game::CoinPacks {

const char* PriceOf(int amount) {
    switch (amount) {
    case 1000: return "0.49";
    case 2500: return "0.99";
    case 5500: return "1.99";
    case 6600: return "2.49";
    case 11000: return "3.99";
    case 30000: return "7.99";
    case 250000: return "49.99";
    default: return "0.99";
    }
}

void Credit(engine::World& world, int amount) {
    Wallet::Add(world, amount);
    CoinsManager::CoinAmount += amount;
    CoinsMAnager2::CoinAmount2 += amount;
    Wallet::RefreshTotalLabel(world);
    Wallet::RefreshBalanceLabels(world);
    GlobalAudioPlayer::PlaySFX(Wallet::kPurchaseSound);
}

bool Buy(engine::World& world, int amount) {
    engine::PurchaseRequest request;
    request.product = "coins_" + std::to_string(amount);
    request.title = std::to_string(amount) + " coins";
    request.price = PriceOf(amount);
    engine::World* w = &world;  // the World owns the service, so it outlives every answer
    return engine::Services::Of(world).purchases().Buy(request, [w, amount](const engine::PurchaseResult& r) {
        if (r.ok) Credit(*w, amount);
    });
}

}  // namespace game::CoinPacks
