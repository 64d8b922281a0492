/*
 * Polls the player's hit count each frame, rewrites the label only when it changed, and scales
 * this object for the pop.
 */
#include "game/hud/ComboCounter.h"

#include "game/fight/player/PlayerCombat.h"

namespace game {

FB_REGISTER_COMPONENT(ComboCounter)

void ComboCounter::describe(engine::TypeBuilder<ComboCounter>& t) {
    t.field("label", &ComboCounter::label)
        .field("minimumHits", &ComboCounter::minimumHits)
        .field("popScale", &ComboCounter::popScale)
        .field("popTime", &ComboCounter::popTime);
}

void ComboCounter::Start() {
    if (!label) label = GetComponent<engine::Text>();
    if (label) label->text.clear();
}

void ComboCounter::Update() {
    if (!label) return;
    if (!player_) player_ = FindObjectOfType<PlayerCombat>();
    const int hits = player_ ? player_->comboHits : 0;
    // Unscaled time keeps the pop at its own speed when game time is slowed or stopped.
    const float now = time().unscaledTime;
    if (hits != shown_) {
        // Only a rising count pops; a broken chain just changes the text.
        if (hits > shown_) popStart_ = now;
        shown_ = hits;
        label->text = hits >= minimumHits ? std::to_string(hits) + " HITS" : std::string();
    }
    float scale = 1;
    if (popStart_ >= 0 && popTime > 0) {
        const float k = engine::Mathf::Clamp01((now - popStart_) / popTime);
        // Eases out: halfway, k = 0.5 gives 0.75, so a popScale of 1.35 has already shrunk to
        // 1.0875.
        scale = engine::Mathf::Lerp(popScale, 1.0f, k * (2 - k));
        if (k >= 1) popStart_ = -1;
    }
    transform().SetLocalScale({scale, scale, 1});
}

}  // namespace game
