#pragma once
// A prop that can be smashed: on the DestroyableObject layer (which the fighters' hit boxes
// reach), it sounds when struck, leaves its broken remains, may release an item thrown up out
// of it and, with destroyOnHit, disappears. A prop that stays releases again on every blow, so
// props that hold an item are set to go on the first hit.

#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "game/fight/unit/IDamagable.h"

namespace game {

class BreakableObject : public engine::Component, public IDamagable<DamageObject> {
    FB_COMPONENT(BreakableObject, engine::Component)
public:
    std::string hitSFX;
    engine::PrefabRef destroyedGO;
    bool orientToImpactDir = false;
    engine::PrefabRef spawnItem;
    float spawnChance = 100;  // percent
    bool destroyOnHit = false;

    static constexpr float kItemUpSpeed = 8.0f;

    HitOutcome Hit(DamageObject& DO) override;
    void Start() override;

    static void describe(engine::TypeBuilder<BreakableObject>& t);
};

}  // namespace game
