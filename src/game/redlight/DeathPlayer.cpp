/*
 * Destroys its own object when it collides with one tagged "Player"; other collisions, and those
 * that carry no object, are ignored.
 */
#include "game/redlight/DeathPlayer.h"

#include "platform/physics/Collision.h"

namespace game {

FB_REGISTER_COMPONENT(DeathPlayer)

void DeathPlayer::describe(engine::TypeBuilder<DeathPlayer>& t) { t.field("enableAI", &DeathPlayer::enableAI); }

void DeathPlayer::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) Destroy(&gameObject());
}

}  // namespace game
