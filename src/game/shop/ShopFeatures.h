#pragma once
// The feature shop: three features (Features.h) sold for coins from the spendable balance
// "Best". A feature's lock overlay lifts while the balance reaches its price (and stays lifted
// for the rest of the scene). Buying charges the price once, when the balance reaches it, and is
// remembered: the buy button and price tag give way to the feature's own button, which switches
// the feature on and off.

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class ShopNotice;

class ShopFeatures : public engine::Component {
    FB_COMPONENT(ShopFeatures, engine::Component)
public:
    // Says how many coins a refused purchase lacks (scene data; may be missing).
    engine::Ref<ShopNotice> notice;
    engine::Ref<engine::GameObject> Alock1, Alock2, Alock3;
    engine::Ref<engine::GameObject> Add1, Add2, Add3;
    engine::Ref<engine::GameObject> CoinAndNum1, CoinAndNum2, CoinAndNum3;
    engine::Ref<engine::GameObject> Button1, Button2, Button3;
    // Optional: the label on each feature's own button ("ON" / "OFF").
    engine::Ref<engine::Text> State1, State2, State3;

    void Selected1() { Buy(1); }
    void Selected2() { Buy(2); }
    void Selected3() { Buy(3); }
    // The features' own buttons.
    void Switch1() { Switch(1); }
    void Switch2() { Switch(2); }
    void Switch3() { Switch(3); }

    void Buy(int feature);
    // Turns a bought feature on or off; nothing for a feature not bought.
    void Switch(int feature);

    void Update() override;

    static void describe(engine::TypeBuilder<ShopFeatures>& t);

private:
    struct FeatureObjects {
        engine::GameObject *lock, *buy, *tag, *own;
        engine::Text* state;
    };
    FeatureObjects objectsOf(int feature) const;
    void showBought(int feature);
};

}  // namespace game
