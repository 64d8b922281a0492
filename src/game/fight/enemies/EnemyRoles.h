#pragma once
// The parts of the street's specialist enemies, each a component beside EnemyAI (see EnemyRole):
//
//   ThrowerRole    keeps its distance and throws bottles (EnemyProjectile) when lined up in depth
//   WeaponCarrier  fights with a pipe or bat in hand and drops it, for the player, when knocked down
//   ShieldGuard    stops every blow from the front with its shield; heavy blows wear the shield
//                  down until it breaks, and blows from behind or that cannot be blocked get past
//   ColourVariant  gives each clone of a kind its own shade, so a group is not a row of twins

#include <string>
#include <vector>

#include "game/fight/enemies/EnemyRole.h"
#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "game/fight/unit/DamageObject.h"

namespace game {

class ThrowerRole : public engine::Component, public EnemyRole {
    FB_COMPONENT(ThrowerRole, engine::Component)
public:
    float keepDistance = 5.5f;  // it backs off when closer than this minus a margin
    float throwRange = 9.0f;    // and throws from no further than this
    float depthTolerance = 0.8f;
    float throwInterval = 2.4f;
    int throwAttack = 0;  // the index of the throw in the AttackList; the others are for close range
    engine::PrefabRef projectile;
    float lastThrow = -100;

    bool Decide(EnemyAI& ai) override;
    // The throw's impact frame: the bottle leaves the hand.
    bool Delivers(EnemyAI& ai, const DamageObject& attack) override;

    static void describe(engine::TypeBuilder<ThrowerRole>& t);
};

class WeaponCarrier : public engine::Component, public EnemyRole {
    FB_COMPONENT(WeaponCarrier, engine::Component)
public:
    engine::PrefabRef handModel;   // shown in the right hand while armed
    engine::PrefabRef dropPickup;  // left on the street when it falls
    std::vector<DamageObject> unarmedAttacks;  // its AttackList once it has lost the weapon
    bool armed = true;

    void Start() override;
    void KnockedDown() override;

    static void describe(engine::TypeBuilder<WeaponCarrier>& t);

private:
    engine::Ref<engine::GameObject> inHand_;
};

class ShieldGuard : public engine::Component, public EnemyRole {
    FB_COMPONENT(ShieldGuard, engine::Component)
public:
    engine::PrefabRef shieldModel;  // on the left forearm while it holds
    int shieldHp = 3;               // heavy blows it takes before it breaks
    std::string breakSFX = "wood_break";
    engine::PrefabRef breakEffect;

    void Start() override;
    bool Guards(const DamageObject& blow, bool fromFront) override;
    bool intact() const { return shieldHp > 0; }

    static void describe(engine::TypeBuilder<ShieldGuard>& t);

private:
    engine::Ref<engine::GameObject> shield_;
};

class ColourVariant : public engine::Component {
    FB_COMPONENT(ColourVariant, engine::Component)
public:
    float spread = 0.22f;  // how far each channel of the top and trousers may move

    // Before the look dresses the rig (the root wakes before its model).
    void Awake() override;

    static void describe(engine::TypeBuilder<ColourVariant>& t);
};

}  // namespace game
