#pragma once
// The player as a fighter for the combat tests: the test player of PlayerTestSupport.h with
// PlayerCombat and a HealthSystem, short attack tables (three punches, three kicks, the special
// attacks) and punching bags on the Enemy layer that count the blows they take. Hit-stop and
// shake are off unless a test turns them on, so game time runs with the frames.

#include <memory>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "game/fight/unit/Weapon.h"
#include "game/fight/player/PlayerCombat.h"

namespace game::testing {

// Takes blows and remembers them; answers each as `outcome` says (landed unless told).
class PunchingBag : public engine::Component, public IDamagable<DamageObject> {
    FB_COMPONENT(PunchingBag, engine::Component)
public:
    int hits = 0;
    const DamageObject* last = nullptr;
    HitOutcome outcome = HitOutcome::Landed;
    HitOutcome Hit(DamageObject& d) override {
        ++hits;
        last = &d;
        return outcome;
    }
};

// An enemy as the ground attacks see it: its logic answers the bridge and says its state.
class EnemyStandIn : public engine::Component, public EnemyAILink {
    FB_COMPONENT(EnemyStandIn, engine::Component)
public:
    UNITSTATE enemyState = UNITSTATE::IDLE;
    bool deciding = true;
    void Ready() override {}
    void CheckForHit() override {}
    UNITSTATE currentState() const override { return enemyState; }
    void stopDeciding() override { deciding = false; }
    static void describe(engine::TypeBuilder<EnemyStandIn>& t) { t.field("enemyState", &EnemyStandIn::enemyState); }
};

inline DamageObject Attack(const char* trigger, int damage, float duration) {
    DamageObject d(damage);
    d.animTrigger = trigger;
    d.duration = duration;
    d.comboResetTime = 0.5f;
    d.CollSize = 1.0f;
    d.collDistance = 0.8f;
    d.collHeight = 1.0f;
    return d;
}

struct CombatFixture : PlayerFixture {
    PlayerCombat* combat = nullptr;
    HealthSystem* health = nullptr;

    void SetUp() override {
        PlayerFixture::SetUp();
        WriteSettings("\"HitStopAndShake\": false");
        AddGround();
    }

    // The fighter facing Right (world -X), feet at `feet`; `configure` runs before it wakes.
    void MakeFighter(engine::Vector3 feet = {0, 0, 0}, const std::function<void(PlayerCombat&)>& configure = {}) {
        MakePlayer(feet, false, [&](engine::GameObject& root) {
            health = root.AddComponent<HealthSystem>();
            combat = root.AddComponent<PlayerCombat>();
            combat->PunchCombo = {Attack("Punch1", 1, 0.3f), Attack("Punch2", 2, 0.3f), Attack("Punch3", 4, 0.4f)};
            combat->KickCombo = {Attack("Kick1", 2, 0.4f), Attack("Kick2", 3, 0.4f), Attack("Kick3", 5, 0.5f)};
            combat->JumpKickData = Attack("JumpKick", 3, 0.5f);
            combat->GroundPunchData = Attack("GroundPunch", 2, 0.4f);
            combat->GroundKickData = Attack("GroundKick", 2, 0.4f);
            combat->RunningPunch = Attack("RunningPunch", 3, 0.5f);
            combat->RunningKick = Attack("RunningKick", 3, 0.5f);
            combat->currentDirection = DIRECTION::Right;
            if (configure) configure(*combat);
        });
        Steps(50);  // a second of play: Start, the grounded copy, and a clock past every combo window
    }

    // A bag `ahead` units in front of a fighter at the origin facing Right.
    PunchingBag* AddBag(float ahead = 0.8f, const char* name = "Bag") {
        engine::GameObject* go = AddBox(name, {-ahead, 1, 0}, {0.5f, 2, 0.5f}, "Enemy");
        return go->AddComponent<PunchingBag>();
    }

    // An attacker standing at world X `x` (no body), as the inflictor of a blow.
    engine::GameObject* Attacker(float x) {
        engine::GameObject* go = world->CreateGameObject("Attacker");
        go->transform().SetPosition({x, 0, 0});
        return go;
    }

    // Steps until `seconds` of game time have passed.
    void Wait(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
    std::string attackTrigger() const {
        return combat->currentAttack() ? combat->currentAttack()->animTrigger : std::string();
    }
};

}  // namespace game::testing
