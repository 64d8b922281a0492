#include "game/shop/CoinsManager.h"

#include "game/base/CoinFormat.h"
#include "game/base/PrefKeys.h"
#include "game/base/Progress.h"
#include "game/base/Wallet.h"
#include "platform/core/ClassWide.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(CoinsManager)

FB_CLASS_WIDE(CoinsManager::CoinAmount, int)

void CoinsManager::describe(engine::TypeBuilder<CoinsManager>& t) {
    t.field("Amount", &CoinsManager::Amount)
        .field("text", &CoinsManager::text)
        .field("refreshOnStart", &CoinsManager::refreshOnStart)
        .op("transferCoin", &CoinsManager::transferCoin);
}

// Looked up at creation rather than at the first frame, so a refresh in the scene's first
// frame (before this component has started) already reaches the label.
void CoinsManager::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    Wallet::totalShown.Subscribe(this, &CoinsManager::transferCoin);
    Progress::Changed.Subscribe(this, &CoinsManager::transferCoin);
}

void CoinsManager::OnDestroy() {
    Wallet::totalShown.UnsubscribeAll(this);
    Progress::Changed.UnsubscribeAll(this);
}

void CoinsManager::Start() {
    if (refreshOnStart) transferCoin();
}

int CoinsManager::getfirstDigitFormNum(int num) { return CoinFormat::FirstDigit(num); }

void CoinsManager::transferCoin() {
    const int v = Progress::Trophies(world());
    Amount = v;
    engine::Text* label = text.get();
    if (!label || v < 1) return;
    label->text = CoinFormat::Compact(v);
}

}  // namespace game
