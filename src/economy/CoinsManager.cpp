#include "economy/CoinsManager.h"

#include "economy/CoinFormat.h"
#include "economy/Wallet.h"
#include "frame/Progress.h"
#include "frame/PrefKeys.h"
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
}

void CoinsManager::Start() {
    if (refreshOnStart) transferCoin();
}

void CoinsManager::OnEnable() {
    Wallet::Changed.Subscribe(this, &CoinsManager::transferCoin);
    Progress::Changed.Subscribe(this, &CoinsManager::transferCoin);
}

void CoinsManager::OnDisable() {
    Wallet::Changed.UnsubscribeAll(this);
    Progress::Changed.UnsubscribeAll(this);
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
