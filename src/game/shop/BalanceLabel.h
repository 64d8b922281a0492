#pragma once
// Shows the spendable balance "Best" beside the shops' prices (the coin labels show the level
// coins "cash", which the shops never charge). Refreshed every frame, so a purchase, a reward or
// a stored value set from outside shows at once. Negative balances (after the death penalty)
// show with their sign.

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
    void Update() override { Refresh(); }

    static void describe(engine::TypeBuilder<BalanceLabel>& t);
};

}  // namespace game
