#pragma once
// A fighting unit built in code for the player tests: a root on the "Player" layer with a
// Rigidbody, a CapsuleCollider (radius 0.4, height 1.8, origin at the feet), UnitState and
// PlayerMovement, and a "Model" child with the UnitAnimator; a wide ground box on the
// "Environment" layer whose top is y = 0. Input is raised through the input manager's
// class-wide events, as the touch controls do.

#include <functional>
#include <vector>

#include "../frame/GameFixture.h"
#include "game/base/AudioPlayer.h"
#include "game/input/InputManager.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "game/fight/player/PlayerMovement.h"
#include "game/fight/unit/UnitAnimator.h"
#include "game/fight/unit/UnitState.h"

namespace game::testing {

// Records, every fixed step, the body's velocity as the components before it left it (it runs
// after them in the fixed step, before the physics step).
class VelocityProbe : public engine::Component {
    FB_COMPONENT(VelocityProbe, engine::Component)
public:
    std::vector<engine::Vector3> seen;
    void FixedUpdate() override {
        if (auto* rb = GetComponent<engine::Rigidbody>()) seen.push_back(rb->velocity());
    }
    engine::Vector3 last() const { return seen.empty() ? engine::Vector3{} : seen.back(); }
    static void describe(engine::TypeBuilder<VelocityProbe>& t) { t.order(500); }
};

// Counts the "Death" messages its object receives.
class DeathProbe : public engine::Component {
    FB_COMPONENT(DeathProbe, engine::Component)
public:
    int deaths = 0;
    void Death() { ++deaths; }
    static void describe(engine::TypeBuilder<DeathProbe>& t) { t.op("Death", &DeathProbe::Death); }
};

struct PlayerFixture : GameFixture {
    static constexpr float kStep = 0.02f;  // one fixed step per frame
    static constexpr float kRadius = 0.4f;

    engine::GameObject* ground = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* model = nullptr;
    PlayerMovement* movement = nullptr;
    UnitState* unitState = nullptr;
    UnitAnimator* bridge = nullptr;
    engine::Rigidbody* body = nullptr;
    VelocityProbe* probe = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        engine::ResetClassWideState();
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::ResetClassWideState();
    }

    void AddGround() { ground = AddBox("Ground", {0, -0.5f, 0}, {100, 1, 20}); }

    // The player with its feet at `feet`. Everything is built asleep and woken together, as a
    // scene load does.
    // `extra` adds components to the root before it wakes.
    void MakePlayer(engine::Vector3 feet = {0, 0, 0}, bool withMovement = true,
                    const std::function<void(engine::GameObject&)>& extra = {}) {
        player = world->CreateAsleep("Player", nullptr);
        player->tag = "Player";
        player->SetLayer("Player");
        player->transform().SetPosition(feet);
        body = player->AddComponent<engine::Rigidbody>();
        body->SetFreezeRotation(true);
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(kRadius);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        unitState = player->AddComponent<UnitState>();
        if (withMovement) {
            movement = player->AddComponent<PlayerMovement>();
            movement->CollisionLayer = engine::LayerMask::GetMask({"Environment"});
        }
        probe = player->AddComponent<VelocityProbe>();
        model = world->CreateAsleep("Model", &player->transform());
        bridge = model->AddComponent<UnitAnimator>();
        if (extra) extra(*player);
        world->Wake(*player);
    }

    // Frames of one fixed step each.
    void Steps(int n) { Step(n, kStep); }
    // Lets the body settle on the ground.
    void Settle() { Steps(30); }

    static void Direction(float x, float y, bool doubleTap = false) {
        InputManager::onDirectionInputEvent.Raise({x, y}, doubleTap);
    }
    static void Action(const std::string& action, BUTTONSTATE state = BUTTONSTATE::PRESS) {
        InputManager::onInputEvent.Raise(action, state);
    }

    // An audio player with no sounds: every play it is asked for is logged as missing.
    void SilentAudioPlayer() {
        engine::GameObject* go = world->CreateGameObject("AudioPlayer");
        go->AddComponent<AudioPlayer>();
    }

    UNITSTATE state() const { return unitState->currentState; }
    engine::Vector3 position() const { return player->transform().position(); }
};

}  // namespace game::testing
