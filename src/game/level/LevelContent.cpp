#include "game/level/LevelContent.h"

#include <algorithm>
#include <cmath>

#include "game/fight/enemies/EnemyAI.h"
#include "game/level/EnemyWaveSystem.h"
#include "game/base/PrefKeys.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/core/Log.h"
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
    engine::Prefs& prefs = world().prefs();
    level = prefs.GetInt(PrefKeys::kNum);
    if (level < 1) prefs.SetInt(PrefKeys::kNum, level = 1);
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

    // Of the waves before the leader's, `fought` are kept, spread along the street so that no
    // long empty stretch opens up; the rest go with their enemies and fences.
    const size_t before = waves.size() - 1;
    const size_t fought = std::min(before, static_cast<size_t>(std::max(tier.waves - 1, 0)));
    std::vector<EnemyWave> kept;
    for (size_t i = 0, next = 0; i < before; ++i) {
        const bool keep = next < fought && i == next * before / fought;
        if (keep) {
            kept.push_back(std::move(waves[i]));
            ++next;
            continue;
        }
        for (auto& e : waves[i].EnemyList) drop(e.get());
        if (waves[i].AreaCollider) drop(&waves[i].AreaCollider->gameObject());
    }
    kept.push_back(std::move(waves.back()));
    waves = std::move(kept);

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
        waves[i].EnemyList = std::move(kept);
    }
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
