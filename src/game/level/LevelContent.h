#pragma once
// Fits a fighting scene to the level being played. When the scene loads it reads the level
// number "Num" and the tier of the LevelGrowth curve in force, and trims the wave system's waves
// (on the same object, after this component) before the wave system's own creation step:
// which waves are fought, which of the placed enemies take part in them, and how tough and how
// big they are. Placed enemies that do not take part, and the fences of the waves left out, are
// removed from the scene.
//
// A placed enemy's kind is the `kind` its template gives its EnemyActions ("Kicker 2" placed
// from enemies/Kicker is a "Kicker"); one without a kind takes part at every level, said once. The leader's wave is the last; the leader itself is `leader`, always kept.

#include <string>

#include "game/level/LevelGrowth.h"
#include "platform/core/World.h"

namespace game {

class EnemyWaveSystem;

class LevelContent : public engine::Component {
    FB_COMPONENT(LevelContent, engine::Component)
public:
    engine::Ref<engine::GameObject> leader;
    int level = 0;      // the level this scene was fitted to (from 1)
    int tierLevel = 0;  // fromLevel of the tier applied; 0 when none was

    void Awake() override;
    // Applies a tier to a wave system (public for tests and tools).
    void Apply(const LevelTier& tier, EnemyWaveSystem& waves);

    // The enemy's kind from its EnemyActions; empty without one.
    static std::string KindOf(const engine::GameObject& enemy);
    static void describe(engine::TypeBuilder<LevelContent>& t);

private:
    void strengthen(engine::GameObject& enemy, const LevelTier& tier, bool isLeader) const;
    // An enemy of `kind` made where `placed` stands, switched off; null without its template.
    engine::GameObject* recruit(engine::GameObject& placed, const std::string& kind);
};

}  // namespace game
