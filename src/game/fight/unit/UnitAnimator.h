#pragma once
// The animator bridge of a fighting unit. It sits on the character model (a child of the unit's
// root), next to the engine Animator, and is the one way the fighting logic drives the model:
// named animator parameters, the unit's visual effects and short pushes along the stage.
// It also receives the model's clip events and forwards Ready and Check4Hit to the logic on the
// parent (PlayerCombat for the player, EnemyAI for an enemy; see UnitLinks.h).
//
// Effects are spawned unrotated above this object (hit 1.6, defend 1.3, dusts 0.13) and not
// tracked: their templates remove themselves. A missing template spawns nothing.
//
// Routines (AddForce pushes, FlickerCoroutine) belong to this component: the unit's logic stops
// them with StopAllCoroutines, and they end with the object.

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "game/fight/unit/Direction.h"

namespace game {

class UnitAnimator : public engine::Component {
    FB_COMPONENT(UnitAnimator, engine::Component)
public:
    DIRECTION currentDirection = DIRECTION::Right;
    engine::PrefabRef DustEffectLand;
    engine::PrefabRef DustEffectJump;
    engine::PrefabRef HitEffect;
    engine::PrefabRef DefendEffect;
    engine::Ref<engine::Animator> animator;  // the one on this object when the scene sets none
    bool isplayer = false;                   // the parent is tagged "Player"

    // Named parameters; nothing happens without an animator.
    // Parameter names are interned: per-frame callers keep theirs (static const engine::Name).
    void SetAnimatorTrigger(engine::Name triggerName);
    void SetAnimatorBool(engine::Name name, bool state);
    void SetAnimatorFloat(engine::Name name, float value);
    void SetDirection(DIRECTION dir) { currentDirection = dir; }

    void ShowHitEffect();
    void ShowDefendEffect();
    void ShowDustEffectLand();
    void ShowDustEffectJump();

    // Pushes the parent's body along world X for 1/8 s of fixed-step time: a positive force
    // towards the facing it has now, a negative one away from it. Each push writes the whole
    // velocity (vertical and depth zeroed) once per fixed step, easing out from `force`.
    void AddForce(float force);
    engine::Routine AddForceRoutine(float force);
    // After `delayBeforeStart` seconds, flickers every renderer of the model for two seconds,
    // faster and faster, then hides them and removes the unit (the parent object). A model
    // without renderers is removed at once after the delay.
    engine::Routine FlickerCoroutine(float delayBeforeStart);

    // ---- clip events ----
    void Ready();
    void Check4Hit();
    // The named sound, positioned one unit above the model.
    void PlaySFX(const std::string& sfxName);
    // Shakes the main camera when it carries the shake component.
    void CamShake(float intensity);
    // Launches the named template from the player's weapon bone (or the projectile marker
    // under it) in the player's facing. Only the player can do this, and only with a weapon bone.
    void SpawnProjectile(const std::string& name);

    void Awake() override;

    static void describe(engine::TypeBuilder<UnitAnimator>& t);

private:
    void spawnEffect(const engine::PrefabRef& effect, float height);
    engine::GameObject* parentObject() const;
};

}  // namespace game
