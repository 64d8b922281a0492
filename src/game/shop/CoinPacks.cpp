/*
 * Sells coin packs through the purchase service, with the coin amount as the key from which
 * product id, title and price are built. Buy checks that the balances have room, then hands the
 * store a request and a callback, and that callback reaches Credit when the result is ok. Credit
 * changes the wallet before it refreshes the total label, so the label is not redrawn from the old
 * balance.
 */
#include "game/shop/CoinPacks.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/shop/CoinsMAnager2.h"
#include "game/shop/CoinsManager.h"
#include "game/base/Wallet.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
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
    CoinsManager::CoinAmount = PrefKeys::AddSaturated(CoinsManager::CoinAmount, amount);
    CoinsMAnager2::CoinAmount2 = PrefKeys::AddSaturated(CoinsMAnager2::CoinAmount2, amount);
    Wallet::RefreshTotalLabel(world);
    GlobalAudioPlayer::PlaySFX(Wallet::kPurchaseSound);
}

// The larger balance decides, and the sum is made in long long because an int sum could overflow
// before the comparison. With 2147483000 coins stored, a pack of 500 fits, while 1000 would pass
// the int limit of 2147483647 and is refused.
bool CanCredit(engine::World& world, int amount) {
    const engine::Prefs& prefs = world.prefs();
    const long long most = std::max(prefs.GetInt(PrefKeys::kBest), prefs.GetInt(PrefKeys::kBest2));
    return amount > 0 && most + amount <= std::numeric_limits<int>::max();
}

bool Buy(engine::World& world, int amount) {
    // The player would pay for coins the balance cannot hold: refused before the store is asked.
    if (!CanCredit(world, amount)) {
        engine::Log("Coin pack refused: the balance cannot hold " + std::to_string(amount) + " more coins");
        GlobalAudioPlayer::PlaySFX(Wallet::kRefusedSound);
        return false;
    }
    engine::PurchaseRequest request;
    request.product = "coins_" + std::to_string(amount);
    request.title = std::to_string(amount) + " coins";
    request.price = PriceOf(amount);
    engine::World* w = &world;  // the World owns the service, so it outlives every answer
    // The amount is captured by value because the answer may come after this call has returned.
    return engine::Services::Of(world).purchases().Buy(request, [w, amount](const engine::PurchaseResult& r) {
        if (r.ok) Credit(*w, amount);
    });
}

}  // namespace game::CoinPacks
