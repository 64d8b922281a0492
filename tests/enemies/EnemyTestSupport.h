#pragma once
// Enemies built in code for the enemy tests, against the game's own assets (the enemy animator
// controller, the hit effect, the names list): a root on the "Enemy" layer with a Rigidbody, a
// CapsuleCollider (radius 0.3, height 1.8, origin at the feet), a HealthSystem and EnemyAI, and a
// "Model" child with the Animator and UnitAnimator; a ground box on "Environment" whose top is
// y = 0. The player's side is a stand-in that takes hits through the damage interface and
// records them, so the enemies can be tried without the player's combat.

#include <string>
#include <vector>

#include "../frame/GameFixture.h"
#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "game/fight/unit/IDamagable.h"
#include "game/fight/unit/UnitAnimator.h"

namespace game::testing {

// The player's side of a fight, for tests: records every hit it is handed.
class PlayerStandIn : public engine::Component, public IDamagable<DamageObject> {
    FB_COMPONENT(PlayerStandIn, engine::Component)
public:
    struct Taken {
        std::string trigger;
        int damage = 0;
        engine::GameObject* inflictor = nullptr;
        float time = 0;
    };
    std::vector<Taken> hits;
    HitOutcome Hit(DamageObject& d) override {
        hits.push_back({d.animTrigger, d.damage, d.inflictor.get(), time().time});
        return HitOutcome::Landed;
    }
    static void describe(engine::TypeBuilder<PlayerStandIn>&) {}
};

struct EnemyFixture : ShippedGameFixture {
    static constexpr float kStep = 0.02f;  // one fixed step per frame
    static constexpr float kRadius = 0.3f;

    engine::GameObject* player = nullptr;
    PlayerStandIn* standIn = nullptr;

    void AddGround(float width = 40) { AddBox("Ground", {0, -0.5f, 0}, {width, 1, 20}); }

    engine::GameObject* MakePlayer(engine::Vector3 feet) {
        player = world->CreateAsleep("Player", nullptr);
        player->tag = "Player";
        player->SetLayer("Player");
        player->transform().SetPosition(feet);
        player->AddComponent<engine::Rigidbody>()->SetFreezeRotation(true);
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.32f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        standIn = player->AddComponent<PlayerStandIn>();
        world->Wake(*player);
        return player;
    }

    // One punch: 2 damage, 0.7 s, a box reaching 1.45 ahead at chest height.
    static DamageObject Punch(const char* trigger = "Punch", int damage = 2) {
        DamageObject d(damage);
        d.animTrigger = trigger;
        d.duration = 0.7f;
        d.CollSize = 1.0f;
        d.collDistance = 0.95f;
        d.collHeight = 1.2f;
        d.hitSFX = "punch_1";
        return d;
    }

    // An enemy with its feet at `feet`, deterministic tuning and one punch.
    EnemyAI* MakeEnemy(const std::string& name, engine::Vector3 feet, int hp = 20) {
        engine::GameObject* root = world->CreateAsleep(name, nullptr);
        root->tag = "Enemy";
        root->SetLayer("Enemy");
        root->transform().SetPosition(feet);
        root->AddComponent<engine::Rigidbody>()->SetFreezeRotation(true);
        auto* capsule = root->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(kRadius);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        auto* health = root->AddComponent<HealthSystem>();
        health->MaxHp = health->CurrentHp = hp;
        auto* ai = root->AddComponent<EnemyAI>();
        ai->enableAI = true;
        ai->randomizeValues = false;
        ai->CollisionLayer = engine::LayerMask::GetMask({"Environment"});
        ai->AttackList = {Punch()};
        engine::GameObject* model = world->CreateAsleep("Model", &root->transform());
        auto* animator = model->AddComponent<engine::Animator>();
        animator->controller = engine::Resources::Load<engine::AnimatorController>("enemy");
        model->AddComponent<UnitAnimator>();
        world->Wake(*root);
        return ai;
    }

    void Steps(int n) { Step(n, kStep); }
    void StepsFor(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

    static engine::Animator* AnimatorOf(EnemyAI* ai) { return ai->animator->animator.get(); }
    static std::string AnimStateOf(EnemyAI* ai) { return AnimatorOf(ai)->currentStateName(); }
    static HealthSystem* HealthOf(EnemyAI* ai) { return ai->GetComponent<HealthSystem>(); }

    // A blow from `inflictor` (or from nowhere).
    static DamageObject Blow(engine::GameObject* inflictor, int damage = 1) {
        DamageObject d(damage, inflictor);
        d.animTrigger = "Punch1";
        d.collHeight = 1.2f;
        return d;
    }
};

}  // namespace game::testing
