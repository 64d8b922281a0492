#pragma once
// Two scripted players for whole fighting levels, played in-process with the keyboard as a person
// would, and the runner that plays a level with one and reports how it went.
//
//   Masher   the open loop the enemies must punish: hold Right, tap Punch every 0.14 s.
//   Watcher  fights as a player who watches: lines up with the nearest enemy, throws short
//            chains and pauses before an enemy would break out, blocks a telegraphed blow,
//            rolls away from one that cannot be blocked and steps out of a charge's lane, closes
//            in on throwers at a run and opens shields with the special.

#include <algorithm>
#include <fstream>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "game/base/Difficulty.h"
#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyLeader.h"
#include "game/fight/enemies/EnemyRoles.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/fight/unit/HealthSystem.h"
#include "game/level/EnemyWaveSystem.h"
#include "game/menus/FarstScren.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"

namespace game::testing {

class Keys {
public:
    explicit Keys(engine::Input& input) : input_(input) {}
    void Key(engine::KeyCode k, bool down) {
        bool& h = held_[static_cast<std::size_t>(k)];
        if (h == down) return;
        h = down;
        input_.QueueKey(k, down);
    }
    bool Held(engine::KeyCode k) const { return held_[static_cast<std::size_t>(k)]; }
    void Walk(bool right, bool left, bool up, bool down) {
        Key(engine::KeyCode::RightArrow, right);
        Key(engine::KeyCode::LeftArrow, left);
        Key(engine::KeyCode::UpArrow, up);
        Key(engine::KeyCode::DownArrow, down);
    }

private:
    engine::Input& input_;
    bool held_[static_cast<std::size_t>(engine::KeyCode::Count)] = {};
};

class FightBot {
public:
    virtual ~FightBot() = default;
    virtual void Decide(engine::World& world, Keys& keys, float now) = 0;
};

class Masher : public FightBot {
public:
    void Decide(engine::World&, Keys& keys, float now) override {
        keys.Key(engine::KeyCode::RightArrow, true);
        // A tap every 0.14 s: down for one frame.
        const bool tap = now >= nextTap_;
        if (tap) nextTap_ = now + 0.14f;
        keys.Key(engine::KeyCode::J, tap);
    }

private:
    float nextTap_ = 0;
};

class Watcher : public FightBot {
public:
    void Decide(engine::World& world, Keys& keys, float now) override {
        engine::GameObject* player = world.FindWithTag("Player");
        if (!player) return;
        auto* combat = player->GetComponent<PlayerCombat>();
        auto* health = player->GetComponent<HealthSystem>();
        if (!combat || !health) return;
        const engine::Vector3 p = player->transform().position();
        keys.Key(engine::KeyCode::J, false);
        keys.Key(engine::KeyCode::K, false);
        keys.Key(engine::KeyCode::U, false);
        keys.Key(engine::KeyCode::LeftShift, false);

        // ---- danger first ----
        if (EnemyAI* t = threat(world, p, now)) {
            const engine::Vector3 e = t->transform().position();
            // Heavy armoured swings are rolled away from too: a guard would hold, but the roll
            // leaves the enemy swinging at nothing.
            const bool unblockable =
                t->lastAttack() && (t->lastAttack()->DefenceOverride || (t->lastAttack()->armour && t->lastAttack()->knockDown));
            auto* leader = t->GetComponent<EnemyLeader>();
            const bool charge = leader && (leader->charging || (t->telegraphing && !t->lastAttack()) ||
                                           (t->telegraphing && std::fabs(e.x - p.x) > 2.2f));
            if (charge) {
                // Out of the lane, in depth, towards the wider side of the street.
                keys.Key(engine::KeyCode::L, false);
                const bool up = p.z > -0.5f;
                keys.Walk(false, false, up, !up);
                return;
            }
            const bool enemyOnRight = e.x < p.x;  // screen right is world -X
            if (unblockable) {
                // Back off while it winds up; as the blow starts, Defend and then the direction
                // away: the roll carries the player out of its reach.
                if (t->telegraphing) {
                    keys.Key(engine::KeyCode::L, false);
                    keys.Walk(!enemyOnRight, enemyOnRight, false, false);
                    return;
                }
                // The roll as the blow falls: its untouchable moment covers the impact.
                if (combat->state() == UNITSTATE::DODGE || now - seen_[t] < 0.05f) {
                    keys.Walk(false, false, false, false);
                    return;
                }
                if (!keys.Held(engine::KeyCode::L) || combat->state() != UNITSTATE::DEFEND) {
                    keys.Walk(false, false, false, false);
                    keys.Key(engine::KeyCode::L, true);
                    return;
                }
                keys.Walk(!enemyOnRight, enemyOnRight, false, false);
                return;
            }
            // A blow that can be blocked: a wind-up in reach is cut short by a jab (unless the
            // enemy is armoured for it and would swing through); otherwise face it and guard.
            const DIRECTION toward = enemyOnRight ? DIRECTION::Right : DIRECTION::Left;
            const bool inReach = std::fabs(e.x - p.x) <= 1.1f && std::fabs(e.z - p.z) <= 0.45f;
            const auto* guard = t->GetComponent<ShieldGuard>();
            const bool armoured = (t->lastAttack() && t->lastAttack()->armour) || (guard && guard->intact());
            if (t->telegraphing && inReach && !armoured && combat->currentDirection == toward &&
                t->stunRun < std::max(1, t->EffectiveHitStunLimit()) && now >= nextPress_ &&
                combat->state() != UNITSTATE::DEFEND) {
                keys.Key(engine::KeyCode::L, false);
                keys.Walk(false, false, false, false);
                keys.Key(engine::KeyCode::J, true);
                nextPress_ = now + 0.15f;
                return;
            }
            if (combat->currentDirection != toward && combat->state() != UNITSTATE::DEFEND) {
                keys.Key(engine::KeyCode::L, false);
                keys.Walk(enemyOnRight, !enemyOnRight, false, false);
                return;
            }
            keys.Walk(false, false, false, false);
            keys.Key(engine::KeyCode::L, true);
            return;
        }
        keys.Key(engine::KeyCode::L, false);
        if (combat->state() == UNITSTATE::DODGE) {
            keys.Walk(false, false, false, false);
            return;
        }

        // ---- fighting ----
        EnemyAI* enemy = nearest(world, p);
        if (!enemy) {
            keys.Walk(true, false, p.z > -0.6f, p.z < -1.4f);
            return;
        }
        const engine::Vector3 e = enemy->transform().position();
        const float dx = e.x - p.x, dz = e.z - p.z;
        const bool wantRight = dx < 0;
        const DIRECTION toward = wantRight ? DIRECTION::Right : DIRECTION::Left;
        const bool facing = combat->currentDirection == toward;
        const float reach = 1.15f;
        if (std::fabs(dz) > 0.95f || std::fabs(dx) > reach || !facing) {
            const bool walkX = std::fabs(dx) > 0.9f || !facing;
            // The front half of the street has a pit in it: the bot keeps behind its edge.
            const bool up = dz < -0.5f || p.z > 0.3f, down = dz > 0.5f && p.z < 0.1f;
            keys.Walk(walkX && wantRight, walkX && !wantRight, up, down);
            keys.Key(engine::KeyCode::LeftShift, enemy->GetComponent<ThrowerRole>() && std::fabs(dx) > 3.0f);
            chain_ = 0;
            return;
        }
        keys.Walk(false, false, false, false);
        if (combat->state() == UNITSTATE::GRAB) {
            // Holding: two knees, then throw it the way it faces.
            if (now >= nextPress_) {
                nextPress_ = now + 0.4f;
                if (combat->kneesGiven() >= 2) keys.Key(wantRight ? engine::KeyCode::RightArrow : engine::KeyCode::LeftArrow, true);
                keys.Key(engine::KeyCode::J, true);
            }
            return;
        }
        if (now < restUntil_) return;
        // A shield is opened from the front by the special.
        auto* shield = enemy->GetComponent<ShieldGuard>();
        const bool calm = enemy->enemyState == UNITSTATE::IDLE || enemy->enemyState == UNITSTATE::WALK;
        if (shield && shield->intact()) {
            // Jabs glance off: the special goes through it (and costs nothing when it is not
            // answered), between its blows.
            if (now < nextPress_ || !calm) return;
            if (health->CurrentHp > 6) {
                keys.Key(engine::KeyCode::U, true);
                nextPress_ = restUntil_ = now + 0.9f;
            } else {
                keys.Key(engine::KeyCode::K, true);  // low on health: a kick chain, heavy at its end
                nextPress_ = now + 0.2f;
            }
            return;
        }
        // A short chain, then a pause long enough that the enemy's run of hits starts over.
        const int limit = enemy->EffectiveHitStunLimit();
        const int chain = limit > 0 ? std::min(3, limit) : 3;
        if (now >= nextPress_ && enemy->enemyState != UNITSTATE::DEFEND) {
            keys.Key(engine::KeyCode::J, true);
            nextPress_ = now + 0.15f;
            if (++chain_ >= chain) {
                chain_ = 0;
                restUntil_ = now + EnemyActions::kStunRunGap + 0.35f;
            }
        }
    }

private:
    // The enemy whose blow is coming at the player now; one that cannot be blocked (or a charge)
    // before any other.
    EnemyAI* threat(engine::World& world, engine::Vector3 p, float now) {
        EnemyAI* found = nullptr;
        float nearestThreat = 1e9f;
        for (auto* ai : world.FindObjectsOfType<EnemyAI>()) {
            if (ai->isDead || !ai->gameObject().activeInHierarchy()) continue;
            const engine::Vector3 e = ai->transform().position();
            auto* leader = ai->GetComponent<EnemyLeader>();
            if (leader && leader->charging && std::fabs(e.z - p.z) < 1.2f) return ai;
            // When its blow will land: the wind-up, then the swing up to its impact (a bottle
            // flies on for a while). The guard goes up just before that and stays a little after.
            if (ai->telegraphing && !wasTelegraphing_[ai]) start_[ai] = now;
            wasTelegraphing_[ai] = ai->telegraphing;
            if (ai->telegraphing) seen_[ai] = now;
            const bool thrown = ai->GetComponent<ThrowerRole>() != nullptr && std::fabs(e.x - p.x) > 2.0f;
            if (!start_.count(ai) || !ai->lastAttack()) continue;
            const float windUp = ai->WindUpFor(*ai->lastAttack());
            const float impact = start_[ai] + windUp + (thrown ? 0.2f + std::fabs(e.x - p.x) / 8.0f : 0.45f);
            const bool unblockableBlow =
                ai->lastAttack()->DefenceOverride || (ai->lastAttack()->armour && ai->lastAttack()->knockDown);
            const bool coming = now >= impact - (unblockableBlow ? 10.0f : 0.5f) && now <= impact + 0.25f &&
                                (thrown || ai->enemyState == UNITSTATE::ATTACK);
            if (!coming) continue;
            const float reachX = thrown ? 10.0f : ai->attackRangeDistance + (leader ? 2.5f : 0.8f);
            if (std::fabs(e.x - p.x) > reachX || std::fabs(e.z - p.z) > ai->hitZRange * 0.5f + 0.3f) continue;
            if (unblockableBlow || (leader && leader->phase == 2 && std::fabs(e.x - p.x) > 2.2f)) return ai;
            const float d = std::fabs(e.x - p.x) + std::fabs(e.z - p.z);
            if (!found || d < nearestThreat) found = ai, nearestThreat = d;
        }
        return found;
    }
    std::map<const EnemyAI*, float> seen_, start_;
    std::map<const EnemyAI*, bool> wasTelegraphing_;

    // The enemy to fight: the nearest, or a thrower when nobody else stands close.
    static EnemyAI* nearest(engine::World& world, engine::Vector3 from) {
        EnemyAI* best = nullptr;
        EnemyAI* thrower = nullptr;
        float bestD = 1e9f;
        for (auto* ai : world.FindObjectsOfType<EnemyAI>()) {
            if (ai->isDead || !ai->gameObject().activeInHierarchy()) continue;
            if (ai->GetComponent<ThrowerRole>()) thrower = ai;
            const engine::Vector3 q = ai->transform().position();
            const float d = std::fabs(q.x - from.x) + std::fabs(q.z - from.z);
            if (d < bestD) bestD = d, best = ai;
        }
        return thrower && bestD > 2.5f ? thrower : best;
    }

    float nextPress_ = 0, restUntil_ = 0;
    int chain_ = 0;
};

// How one level went for a bot.
struct LevelResult {
    bool won = false;
    bool died = false;
    int hpLeft = 0;
    float seconds = 0;      // of game time, from PLAY to the win or the death
    int leaderDamage = 0;   // hit points the leader took off the player
};

// The scene the level list plays as level `level` (1-based); the street when the list has none.
inline std::string SceneOfLevel(int level) {
    nlohmann::json list = nlohmann::json::parse(std::ifstream(std::string(FB_SOURCE_DIR) + "/assets/settings/Levels.json"),
                                                nullptr, false);
    if (list.is_object() && list.contains("levels") && level >= 1 && level <= static_cast<int>(list["levels"].size()))
        return list["levels"][level - 1].value("sceneToLoad", "LEVEL 1");
    return "LEVEL 1";
}

// Plays level `level` of the list (the "Num" key: its place and its tier) with `bot` at
// `difficulty`, from the PLAY button until it is won, lost or `limit` seconds have gone.
inline LevelResult PlayLevel(GameFixture& f, FightBot& bot, int level, DIFFICULTY difficulty, uint32_t seed,
                             float limit = 300) {
    LevelResult r;
    engine::Random::InitState(seed);
    f.world->prefs().SetInt("Num", level);
    f.world->prefs().SetInt("LevelReached", std::max(level, f.world->prefs().GetInt("LevelReached")));
    SetDifficulty(f.world->prefs(), difficulty);
    if (!f.world->LoadSceneNow(SceneOfLevel(level))) return r;
    auto* input = f.world->GetSubsystem<engine::Input>();
    if (!input) return r;
    Keys keys(*input);
    f.StepSeconds(1.0f);
    if (auto* first = f.world->FindObjectOfType<FarstScren>()) first->DisableAllScreens();
    const float start = f.world->time.time;
    int lastHp = -1;
    while (f.world->time.time - start < limit) {
        bot.Decide(*f.world, keys, f.world->time.time);
        f.Step();
        engine::GameObject* player = f.world->FindWithTag("Player");
        auto* combat = player ? player->GetComponent<PlayerCombat>() : nullptr;
        auto* health = player ? player->GetComponent<HealthSystem>() : nullptr;
        if (!combat || !health) {
            r.died = true;  // fallen out of the level (it starts again)
            break;
        }
        if (lastHp >= 0 && health->CurrentHp < lastHp && combat->lastHitAt == f.world->time.time &&
            combat->lastInflictor && combat->lastInflictor->GetComponent<EnemyLeader>())
            r.leaderDamage += lastHp - health->CurrentHp;
        lastHp = health->CurrentHp;
        r.hpLeft = health->CurrentHp;
        if (combat->dead()) {
            r.died = true;
            break;
        }
        auto* waves = f.world->FindObjectOfType<EnemyWaveSystem>();
        if (waves && waves->winStarted()) {
            r.won = true;
            break;
        }
    }
    r.seconds = f.world->time.time - start;
    return r;
}

}  // namespace game::testing
