#pragma once
// The HUD's hit counter: while the player's chain of landed blows is two or longer the label
// shows it ("3 HITS") and pops a little at each new blow; when the chain breaks (a quiet spell,
// or the player is hit) the label empties.

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class PlayerCombat;

class ComboCounter : public engine::Component {
    FB_COMPONENT(ComboCounter, engine::Component)
public:
    engine::Ref<engine::Text> label;  // the Text on this object when the scene sets none
    int minimumHits = 2;              // shorter chains are not worth showing
    float popScale = 1.35f;           // size at a new blow, easing back to 1
    float popTime = 0.18f;            // seconds

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<ComboCounter>& t);

private:
    engine::Ref<PlayerCombat> player_;  // looked up again only when gone
    int shown_ = 0;
    float popStart_ = -1;
};

}  // namespace game
