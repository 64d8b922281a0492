/*
 * Swaps a label between its resting hint and a temporary alert. Awake captures the label's words
 * and colour, Say overwrites both and schedules Restore, and Restore puts the captured pair back.
 */
#include "game/shop/ShopNotice.h"

namespace game {

FB_REGISTER_COMPONENT(ShopNotice)

void ShopNotice::describe(engine::TypeBuilder<ShopNotice>& t) {
    t.field("text", &ShopNotice::text).field("alertColor", &ShopNotice::alertColor).op("Restore", &ShopNotice::Restore);
}

std::string ShopNotice::Shortfall(int coins) { return "NEED " + std::to_string(coins) + " MORE COINS"; }

void ShopNotice::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    if (engine::Text* t = text.get()) {
        hint_ = t->text;
        hintColor_ = t->color;
    }
}

void ShopNotice::Say(const std::string& words) {
    engine::Text* t = text.get();
    if (!t) return;
    t->text = words;
    t->color = alertColor;
    // Drops the Restore still pending from an earlier message; otherwise a message said 2 seconds
    // after another would vanish after 1.
    CancelInvoke();
    Invoke("Restore", kShowFor);
}

void ShopNotice::Restore() {
    if (engine::Text* t = text.get()) {
        t->text = hint_;
        t->color = hintColor_;
    }
}

}  // namespace game
