#include "game/level/LevelContent.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/fight/enemies/EnemyAI.h"
#include "game/level/EnemyWaveSystem.h"
#include "game/level/LevelFlow.h"
#include "game/base/Progress.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/core/Log.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(LevelContent)

void LevelContent::describe(engine::TypeBuilder<LevelContent>& t) {
    t.field("leader", &LevelContent::leader)
        .field("level", &LevelContent::level)
        .field("tierLevel", &LevelContent::tierLevel);
}

std::string LevelContent::KindOf(const engine::GameObject& enemy) {
    const auto* actions = enemy.GetComponent<EnemyActions>();
    return actions ? actions->kind : std::string{};
}

void LevelContent::Awake() {
    // A fresh install reads 0: it plays level 1, and stores it (as the level label does) so that
    // the first win counts on to level 2.
    LevelFlow::OnSceneStart(world());  // the level counter follows the level of the list played
    level = Progress::Level(world());
    auto* waves = GetComponent<EnemyWaveSystem>();
    if (!waves) {
        engine::Log("No EnemyWaveSystem found on " + gameObject().name);
        return;
    }
    auto growth = LevelGrowth::Load();
    const LevelTier* tier = growth ? growth->TierFor(level) : nullptr;
    if (!tier) return;  // the scene is fought as placed
    tierLevel = tier->fromLevel;
    Apply(*tier, *waves);
}

void LevelContent::Apply(const LevelTier& tier, EnemyWaveSystem& system) {
    if (tier.maxAttackers > 0) system.MaxAttackers = tier.maxAttackers;
    std::vector<EnemyWave>& waves = system.EnemyWaves;
    if (waves.empty()) return;
    auto allowed = [&](const engine::GameObject& g) {
        if (tier.kinds.empty()) return true;
        const std::string kind = KindOf(g);
        if (kind.empty()) {
            engine::Log("LevelContent: enemy '" + g.name + "' has no kind in its template; it takes part at every level");
            return true;
        }
        return std::find(tier.kinds.begin(), tier.kinds.end(), kind) != tier.kinds.end();
    };
    // Switched off first: a dropped enemy is only removed at the end of the frame, and would
    // otherwise start with the first wave and take up places in the group's depth spread.
    auto drop = [this](engine::GameObject* g) {
        if (!g) return;
        g->SetActive(false);
        Destroy(g);
    };

    // Of the waves before the leader's, `fought` are kept, spread along the street so that every
    // part of it is used; the rest go with their enemies and fences. The fights are then drawn
    // together: a kept wave whose fence before it went moves back along the street (its enemies
    // and its fence) by the stretch that fell away, so it waits just past the fence the player
    // last came through instead of across an empty stretch. Later waves follow by as much.
    // (Their objects are still switched off, so nothing is pushed by the move.)
    const size_t before = waves.size() - 1;
    const size_t fought = std::min(before, static_cast<size_t>(std::max(tier.waves - 1, 0)));
    auto fenceX = [&](size_t i) -> std::optional<float> {
        if (!waves[i].AreaCollider) return std::nullopt;
        return waves[i].AreaCollider->transform().position().x;
    };
    auto moveX = [](engine::GameObject& g, float dx) {
        engine::Vector3 p = g.transform().position();
        p.x += dx;
        g.transform().SetPosition(p);
    };
    std::vector<std::optional<float>> fenceAt(waves.size());
    for (size_t i = 0; i < waves.size(); ++i) fenceAt[i] = fenceX(i);
    std::vector<EnemyWave> kept;
    std::optional<size_t> lastKept;
    std::optional<float> lastFence;  // where the last kept wave's fence stands now
    float shift = 0;
    auto keepWave = [&](size_t i) {
        if (i > 0 && lastFence && fenceAt[i - 1]) shift = *lastFence - *fenceAt[i - 1];
        if (shift != 0) {
            for (auto& e : waves[i].EnemyList)
                if (engine::GameObject* g = e.get()) moveX(*g, shift);
            if (waves[i].AreaCollider) moveX(waves[i].AreaCollider->gameObject(), shift);
        }
        if (fenceAt[i]) lastFence = *fenceAt[i] + shift;
        lastKept = i;
        kept.push_back(std::move(waves[i]));
    };
    for (size_t i = 0, next = 0; i < before; ++i) {
        const bool keep = next < fought && i == next * before / fought;
        if (keep) {
            keepWave(i);
            ++next;
            continue;
        }
        for (auto& e : waves[i].EnemyList) drop(e.get());
        if (waves[i].AreaCollider) drop(&waves[i].AreaCollider->gameObject());
    }
    keepWave(before);
    waves = std::move(kept);
    if (!tier.leader.empty() && leader && KindOf(*leader) != tier.leader) {
        engine::GameObject* old = leader.get();
        if (engine::GameObject* swapped = recruit(*old, tier.leader)) {
            for (auto& e : waves.back().EnemyList)
                if (e.get() == old) e = swapped;
            leader = swapped;
            drop(old);
        }
    }

    for (size_t i = 0; i < waves.size(); ++i) {
        const bool leaderWave = i + 1 == waves.size();
        const int room = leaderWave ? tier.leaderGuards : tier.enemiesPerWave;
        int taken = 0;
        std::vector<engine::Ref<engine::GameObject>> kept;
        for (auto& e : waves[i].EnemyList) {
            engine::GameObject* g = e.get();
            if (!g) continue;
            const bool isLeader = leaderWave && g == leader.get();
            if (isLeader || (taken < room && allowed(*g))) {
                if (!isLeader) ++taken;
                strengthen(*g, tier, isLeader);
                kept.push_back(e);
            } else {
                drop(g);
            }
        }
        // A specialist takes the place of the last of a group of two or more.
        if (!leaderWave && !tier.recruits.empty() && kept.size() >= 2) {
            engine::GameObject* old = kept.back().get();
            const std::string& kind = tier.recruits[i % tier.recruits.size()];
            if (engine::GameObject* swapped = recruit(*old, kind)) {
                swapped->name = kind + " " + std::to_string(i + 1);  // one name per wave
                strengthen(*swapped, tier, false);
                kept.back() = swapped;
                drop(old);
            }
        }
        waves[i].EnemyList = std::move(kept);
    }
}

engine::GameObject* LevelContent::recruit(engine::GameObject& placed, const std::string& kind) {
    auto prefab = engine::Resources::Load<engine::Prefab>("enemies/" + kind);
    if (!prefab) {
        engine::Log("LevelContent: no enemy template enemies/" + kind);
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(world(), *prefab, placed.transform().parent());
    if (!made) return nullptr;
    made->transform().SetPosition(placed.transform().position());
    // Asleep like the placed ones until its wave comes in.
    made->SetActive(false);
    return made;
}

void LevelContent::strengthen(engine::GameObject& enemy, const LevelTier& tier, bool isLeader) const {
    if (auto* health = enemy.GetComponent<HealthSystem>()) {
        const float factor = isLeader ? tier.leaderHealth : tier.health;
        health->MaxHp = std::max(1, static_cast<int>(std::lround(health->MaxHp * factor)));
        health->CurrentHp = health->MaxHp;
    }
    if (auto* ai = enemy.GetComponent<EnemyAI>()) {
        ai->defendChance = std::clamp(ai->defendChance + static_cast<float>(tier.defendBonus), 0.0f, 100.0f);
        ai->attackInterval *= tier.attackIntervalScale;
    }
    if (isLeader && tier.leaderSize != 1.0f)
        enemy.transform().SetLocalScale(enemy.transform().localScale() * tier.leaderSize);
}

}  // namespace game
