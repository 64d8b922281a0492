#pragma once
// Shows the spendable balance "Best" beside the shops' prices (the coin labels show the level
// coins "cash", which the shops never charge). Refreshed whenever the wallet changes (even
// while its screen is hidden), so a purchase or a reward shows at once. Negative balances (after the death penalty) show with
// their sign.

#include <string>

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class BalanceLabel : public engine::Component {
    FB_COMPONENT(BalanceLabel, engine::Component)
public:
    engine::Ref<engine::Text> text;
    std::string prefix;  // e.g. "" or "BALANCE "

    void Refresh();

    void Awake() override;
    void OnDestroy() override;

    static void describe(engine::TypeBuilder<BalanceLabel>& t);
};

}  // namespace game
