// What a whole game frame costs: the shipped "LEVEL 1" street, past its start screen, with the
// player standing among 0, 20 or 200 enemies (the five enemy templates in turn, in rows along
// the street), each iteration one World::Step as the game runs it - input, physics, the game's
// logic, animation, camera, HUD and name plates, UI layout, and the render gather into a frame
// for the null renderer. Only the GPU's own work is missing, so the figure is what a player's
// device pays on the processor. The player cannot be hurt, so the fight goes on for as long
// as the benchmark runs.
//
//   build/release/bench/frame/bench_frame
//
// Goals: 20 enemies within 2x the empty street and 0.15 ms; 200 enemies within 1 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "game/menus/FarstScren.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/level/EnemyWaveSystem.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "platform/data/ProjectSettings.h"
#include "platform/data/Resources.h"

namespace {

constexpr float kFrame = 1.0f / 60;
const char* const kCast[] = {"enemies/Brawler", "enemies/Bruiser", "enemies/Kicker", "enemies/Counter", "enemies/Boss"};

// One measured frame, kept out of line so that an instruction count can be taken of these
// calls alone: valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' bench_frame
[[gnu::noinline]] void MeasuredFrame(engine::World& world) { world.Step(kFrame); }

void Steps(engine::World& world, int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
}

// The street as the level shows it after PLAY, its own waves taken away and `enemies` put in
// their place around the player (ten to a row, rows one behind the other in depth).
bool BuildStreet(engine::World& world, int enemies) {
    world.screen.width = 1280;
    world.screen.height = 720;
    if (!world.LoadSceneNow("LEVEL 1")) return false;
    Steps(world, 60);
    auto* first = world.FindObjectOfType<game::FarstScren>();
    if (!first) return false;
    first->DisableAllScreens();  // PLAY
    Steps(world, 60);
    if (auto* waves = world.FindObjectOfType<game::EnemyWaveSystem>()) waves->SetEnabled(false);
    if (engine::GameObject* cast = world.Find("Enemies", true))
        for (engine::Transform* t : cast->transform().children()) world.Destroy(&t->gameObject());
    engine::GameObject* player = world.FindWithTag("Player");
    if (!player) return false;
    if (auto* health = player->GetComponent<game::HealthSystem>()) health->invulnerable = true;
    const engine::Vector3 at = player->transform().position();
    for (int i = 0; i < enemies; ++i) {
        auto prefab = engine::Resources::Load<engine::Prefab>(kCast[i % 5]);
        const float side = i % 2 ? 1.0f : -1.0f;
        const float x = at.x - 4.0f + side * (2.5f + 1.2f * static_cast<float>(i / 2 % 5));
        const float z = -3.5f + 0.9f * static_cast<float>(i / 10 % 9);
        engine::Instantiate(world, *prefab, {x, 0, z}, engine::Quaternion::identity());
    }
    Steps(world, 30);
    game::EnemyManager::SetEnemyTactics();
    Steps(world, 120);  // spotted, distributed, walking up and swinging
    return true;
}

void BM_GameFrame(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
    engine::ProjectSettings::Apply();
    engine::Random::InitState(1);
    engine::ResetClassWideState();
    {
        engine::World world;
        if (!BuildStreet(world, static_cast<int>(state.range(0)))) {
            state.SkipWithError("cannot set up the LEVEL 1 street");
            return;
        }
        for (auto _ : state) MeasuredFrame(world);
        int living = 0;
        for (const auto& entry : game::EnemyManager::enemyList) living += entry && entry->activeInHierarchy();
        state.counters["enemies"] = living;
        state.counters["engaged"] = game::EnemyManager::EngagedCount();
        state.counters["objects"] = static_cast<double>(world.objectCount());
    }
    engine::ResetClassWideState();
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
