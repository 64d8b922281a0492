// Cost of a street fight: the player and N enemies (the five templates in turn, spread along
// the street and in depth), one frame of game logic, physics and animation each iteration, with
// nothing drawn (no camera, renderers off). The floor is the same scene with the game's
// components switched off: what the engine spends on the bodies and animators alone.
//
//   build/test/bench/enemies/bench_enemies --benchmark_filter=Fight

#include <benchmark/benchmark.h>

#include <string>

#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "game/fight/player/PlayerMovement.h"
#include "platform/anim/Animator.h"
#include "game/fight/unit/UnitAnimator.h"

namespace {

constexpr float kFrame = 1.0f / 60;
const char* const kCast[] = {"enemies/Brawler", "enemies/Bruiser", "enemies/Kicker", "enemies/Counter", "enemies/Boss"};

void BuildFight(engine::World& world, int enemies) {
    engine::GameObject* ground = world.CreateAsleep("Ground", nullptr);
    ground->SetLayer("Environment");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 40});
    world.Wake(*ground);

    auto player = engine::Resources::Load<engine::Prefab>("Player");
    engine::GameObject* p = engine::Instantiate(world, *player, {0, 0, 0}, engine::Quaternion::identity());
    if (auto* health = p->GetComponent<game::HealthSystem>()) health->invulnerable = true;
    for (int i = 0; i < enemies; ++i) {
        auto prefab = engine::Resources::Load<engine::Prefab>(kCast[i % 5]);
        const float side = i % 2 ? 1.0f : -1.0f;
        const float x = side * (3.0f + 1.2f * static_cast<float>(i / 2 % 25));
        const float z = -3.0f + 1.5f * static_cast<float>(i / 50 % 5);
        engine::Instantiate(world, *prefab, {x, 0, z}, engine::Quaternion::identity());
    }
    // Nothing is drawn: the renderers stay out of the frame.
    for (auto* r : world.FindObjectsOfType<engine::MeshRenderer>()) r->SetEnabled(false);
}

void SwitchOffGame(engine::World& world) {
    for (auto* c : world.FindObjectsOfType<game::EnemyAI>()) c->SetEnabled(false);
    for (auto* c : world.FindObjectsOfType<game::UnitAnimator>()) c->SetEnabled(false);
    for (auto* c : world.FindObjectsOfType<game::PlayerMovement>()) c->SetEnabled(false);
    for (auto* c : world.FindObjectsOfType<game::HealthSystem>()) c->SetEnabled(false);
}

void Fight(benchmark::State& state, bool gameOn) {
    engine::SetLogToStderr(false);
    engine::Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
    engine::Random::InitState(1);
    engine::ResetClassWideState();
    {
        engine::World world;
        BuildFight(world, static_cast<int>(state.range(0)));
        if (!gameOn) SwitchOffGame(world);
        // Into the fight: spotted, distributed, walking up and swinging.
        for (int i = 0; i < 30; ++i) world.Step(kFrame);
        game::EnemyManager::SetEnemyTactics();
        for (int i = 0; i < 120; ++i) world.Step(kFrame);
        for (auto _ : state) world.Step(kFrame);
        state.counters["engaged"] = game::EnemyManager::EngagedCount();
        int walking = 0, animated = 0;
        for (auto* e : world.FindObjectsOfType<game::EnemyAI>()) {
            walking += e->enemyState == game::UNITSTATE::WALK;
            animated += e->animator && e->animator->animator && !e->animator->animator->currentStateName().empty();
        }
        state.counters["walking"] = walking;
        state.counters["animated"] = animated;
        state.counters["objects"] = static_cast<double>(world.objectCount());
    }
    engine::ResetClassWideState();
}

void FightWithGame(benchmark::State& state) { Fight(state, true); }
void FightEngineFloor(benchmark::State& state) { Fight(state, false); }
BENCHMARK(FightWithGame)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FightEngineFloor)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
