#pragma once
// The decision loop of an enemy fighter, on top of its body (EnemyActions). Each frame it
// classifies the distance to the target into a range and, by its tactic, walks to a keep
// distance, attacks when the target is in attack range and the attack interval has passed, or
// stands. At start it registers with the EnemyManager and takes its depth offset, so a group
// spreads out in depth instead of queuing on one line. Its death step runs once: it leaves the
// registry, stops being a target (layer "Default"), plays its death, flickers away, raises
// OnUnitDestroy and pays `point` coins into "Best" and "Best2".

#include "game/fight/enemies/EnemyActions.h"
#include "game/fight/unit/IDamagable.h"
#include "game/fight/unit/UnitLinks.h"

namespace game {

class EnemyAI : public EnemyActions, public IDamagable<DamageObject>, public EnemyAILink {
    FB_COMPONENT(EnemyAI, EnemyActions)
public:
    int point = 0;
    int coinmanager = 0;
    int coinmanager2 = 0;
    bool enableAI = false;
    // Body contact with the player kills the enemy outright; off for fighting enemies, whose
    // fights would otherwise end at the first touch.
    bool diesOnPlayerContact = false;

    RANGE GetDistanceToTarget();
    void SetZSpread();
    void SetEnemyTactic(ENEMYTACTIC tactic) { enemyTactic = tactic; }
    void SetEnemyTacticNumber(int tactic) { enemyTactic = static_cast<ENEMYTACTIC>(tactic); }
    // Reached through the health component's "Death" message and deadly contacts; runs once.
    void Death();

    // The damage interface and the animator bridge's route.
    HitOutcome Hit(DamageObject& d) override { return EnemyActions::Hit(d); }
    void Ready() override { EnemyActions::Ready(); }
    void CheckForHit() override { EnemyActions::CheckForHit(); }
    bool TakeHold(engine::GameObject* holder) override { return EnemyActions::TakeHold(holder); }
    void LetGo() override { EnemyActions::LetGo(); }
    void Thrown(DIRECTION dir, DamageObject& blow, DamageObject& impact) override {
        EnemyActions::Thrown(dir, blow, impact);
    }
    bool IsHeld() const override { return held(); }
    // The plain decision of a frame (a role may fall back on it).
    void PlainAI() { AI(); }
    UNITSTATE currentState() const override { return enemyState; }
    void stopDeciding() override { enableAI = false; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override { OnFixedUpdate(); }
    void LateUpdate() override { OnLateUpdate(); }
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<EnemyAI>& t);

private:
    void AI();

    std::vector<UNITSTATE> ActiveAIStates{UNITSTATE::IDLE, UNITSTATE::WALK};
};

}  // namespace game
