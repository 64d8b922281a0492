#include "game/shop/BalanceLabel.h"

#include "game/base/Wallet.h"

namespace game {

FB_REGISTER_COMPONENT(BalanceLabel)

void BalanceLabel::describe(engine::TypeBuilder<BalanceLabel>& t) {
    t.field("text", &BalanceLabel::text).field("prefix", &BalanceLabel::prefix).op("Refresh", &BalanceLabel::Refresh);
}

void BalanceLabel::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    Wallet::balanceShown.Subscribe(this, &BalanceLabel::Refresh);
    Refresh();
}

void BalanceLabel::OnDestroy() { Wallet::balanceShown.UnsubscribeAll(this); }

void BalanceLabel::Refresh() {
    engine::Text* label = text.get();
    if (!label) return;
    // The exact figure: beside a price of 11000 a balance of "10K.9" would not say whether it is enough.
    label->text = prefix + std::to_string(Wallet::Balance(world()));
}

}  // namespace game
