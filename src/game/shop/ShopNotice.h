#pragma once
// The line under a shop's cards: its hint, or for a few seconds what a refused tap means
// ("NEED 700 MORE COINS"), so that no BUY or pick goes without an answer.

#include <string>

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class ShopNotice : public engine::Component {
    FB_COMPONENT(ShopNotice, engine::Component)
public:
    static constexpr float kShowFor = 3.0f;

    engine::Ref<engine::Text> text;
    engine::Color alertColor{1.0f, 0.45f, 0.45f, 1.0f};

    void Say(const std::string& words);
    void Restore();
    // "NEED 700 MORE COINS".
    static std::string Shortfall(int coins);

    void Awake() override;

    static void describe(engine::TypeBuilder<ShopNotice>& t);

private:
    std::string hint_;
    engine::Color hintColor_{};
};

}  // namespace game
