/*
 * Plays one level with the Watcher bot and prints a timeline of the fight to read by hand; the
 * only thing asserted is that the scene loads. LV sets the level number and SD the random seed,
 * while STATES, T0, WATCH and EN switch on further output. Each pass lets the bot press its keys,
 * advances the world one step, then compares the player with values kept from earlier passes.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "FightBots.h"
namespace {
struct Dbg : game::testing::ShippedGameFixture {};
TEST_F(Dbg, Trace) {
    const char* lv = std::getenv("LV"); const char* sd = std::getenv("SD");
    if (!lv) GTEST_SKIP();
    using namespace game;
    game::testing::Watcher bot;
    engine::Random::InitState(sd ? atoi(sd) : 23);
    // LV reaches the game only through this preference, so it is stored before the load; the scene
    // loaded is "LEVEL 1" for any LV.
    world->prefs().SetInt("Num", atoi(lv));
    ASSERT_TRUE(world->LoadSceneNow("LEVEL 1"));
    auto* input = world->GetSubsystem<engine::Input>();
    // Remembers which keys are down and queues only changes, so one object has to last the whole
    // run.
    game::testing::Keys keys(*input);
    StepSeconds(1.0f);
    world->FindObjectOfType<FarstScren>()->DisableAllScreens();
    int lastHp = 20; UNITSTATE lastState = UNITSTATE::IDLE;
    // At most 12000 steps, so a fight that never resolves still ends.
    for (int i = 0; i < 60 * 200; ++i) {
        bot.Decide(*world, keys, world->time.time);
        Step();
        auto* player = world->FindWithTag("Player");
        if (!player) break;
        auto* c = player->GetComponent<PlayerCombat>();
        auto* h = player->GetComponent<HealthSystem>();
        if (c->state() != lastState && getenv("STATES")) { std::printf("%.2f state %d\n", world->time.time, (int)c->state()); lastState = c->state(); }
        if (h->CurrentHp != lastHp) {
            // Healing prints here too, naming whoever hit last; with no inflictor left the name
            // becomes "-" and its position 0,0.
            auto* inf = c->lastInflictor.get();
            auto* ai = inf ? inf->GetComponent<EnemyAI>() : nullptr;
            std::printf("%.2f hp %d->%d by %s (%s) state=%d defendKey=%d player(%.1f,%.1f) enemy(%.1f,%.1f) dir=%d\n", world->time.time, lastHp, h->CurrentHp,
                inf ? inf->name.c_str() : "-", ai && ai->lastAttack() ? ai->lastAttack()->animTrigger.c_str() : "-", (int)c->state(), keys.Held(engine::KeyCode::L),
                player->transform().position().x, player->transform().position().z, inf ? inf->transform().position().x : 0.f, inf ? inf->transform().position().z : 0.f, (int)c->currentDirection);
            lastHp = h->CurrentHp;
        }
        // T0=42 prints each frame strictly between 42 and 43.5 s of game time.
        if (getenv("T0") && world->time.time > atof(getenv("T0")) && world->time.time < atof(getenv("T0")) + 1.5) {
            for (auto* ai : world->FindObjectsOfType<EnemyAI>()) if (getenv("WATCH") ? ai->gameObject().name == getenv("WATCH") : ai->GetComponent<EnemyLeader>() != nullptr) std::printf("%.2f boss st=%d tel=%d atk=%s x=%.2f | player st=%d x=%.2f L=%d R=%d Lf=%d\n", world->time.time, (int)ai->enemyState, ai->telegraphing, ai->lastAttack()?ai->lastAttack()->animTrigger.c_str():"-", ai->transform().position().x, (int)c->state(), player->transform().position().x, keys.Held(engine::KeyCode::L), keys.Held(engine::KeyCode::RightArrow), keys.Held(engine::KeyCode::LeftArrow));
        }
        if (getenv("WATCH")) for (auto* ai : world->FindObjectsOfType<EnemyAI>()) if (ai->gameObject().name == getenv("WATCH")) {
            // -1 matches neither telegraphing value, so the first sighting prints.
            static int ls = -1; static int lt = -1;
            if ((int)ai->enemyState != ls || (int)ai->telegraphing != lt) { ls = (int)ai->enemyState; lt = ai->telegraphing; std::printf("%.2f %s st=%d tel=%d inv=%d hp=%d stun=%d\n", world->time.time, getenv("WATCH"), ls, lt, ai->IsInvoking("Ready"), ai->GetComponent<HealthSystem>()->CurrentHp, ai->stunRun); } }
        if (i % 300 == 0) { int n=0; for (auto* ai : world->FindObjectsOfType<EnemyAI>()) if (!ai->isDead && ai->gameObject().activeInHierarchy()) ++n; std::printf("%.1f pos %.1f,%.1f state %d enemies %d wave %d\n", world->time.time, player->transform().position().x, player->transform().position().z, (int)c->state(), n, world->FindObjectOfType<EnemyWaveSystem>()->currentWave);
            if (getenv("EN")) for (auto* ai : world->FindObjectsOfType<EnemyAI>()) if (!ai->isDead && ai->gameObject().activeInHierarchy()) std::printf("    %s kind=%s (%.1f,%.1f) st=%d tac=%d hp=%d\n", ai->gameObject().name.c_str(), ai->kind.c_str(), ai->transform().position().x, ai->transform().position().z, (int)ai->enemyState, (int)ai->enemyTactic, ai->GetComponent<HealthSystem>()->CurrentHp); }
        // Tested after the hit report, so the fatal blow is printed before the run stops.
        if (c->dead()) { std::printf("dead at %.1f\n", world->time.time); break; }
        if (auto* w = world->FindObjectOfType<EnemyWaveSystem>(); w && w->winStarted()) { std::printf("won %.1f\n", world->time.time); break; }
    }
}
}
