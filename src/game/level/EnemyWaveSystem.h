#pragma once
// The row of fights of a fighting level. At load every enemy listed in a wave is switched off;
// at start wave 0 comes in. Each enemy's death takes it off the current wave; a cleared wave
// opens its fence (the collider turns into a pass-through trigger), moves the camera's limit on
// to the next fence and lets the pointing hand invite the player onwards, and the next wave's
// enemies come in when the player walks into the opened fence. When every wave is empty the
// level is won: slow motion on the killing hit (optional), a fade to black and "Win".
//
// Beyond the plain rules: a wave that is reached empty is passed as soon as the player enters
// its fence (the level cannot get stuck on it); an enemy taken away without dying (a kill box)
// leaves its wave like a dead one; no waves at all start nothing; and the win ending shows
// nothing once the player has died meanwhile (the defeat screen has the say).
//
// A second ending, Complete, is started from outside (a button or an animation event) and
// either loads `levelName` or shows "LevelComplete"; nextlevel loads `levelName` at once.

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/EnemyWave.h"
#include "game/fight/enemies/FightRules.h"
#include "platform/core/World.h"

namespace game {

class EnemyWaveSystem : public engine::Component, public FightRules {
    FB_COMPONENT(EnemyWaveSystem, engine::Component)
public:
    int MaxAttackers = 3;
    int maxAttackers() const override { return MaxAttackers; }
    std::vector<EnemyWave> EnemyWaves;
    int currentWave = 0;
    bool activateSlowMotionOnLastHit = false;
    float effectDuration = 1.5f;  // real seconds
    bool loadNewLevel = false;
    std::string levelName;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // Keeps the running wave's enemies on the player's side of its fence: a body knocked or
    // thrown through it is set back where the player can reach it.
    void FixedUpdate() override;

    // Brings the current wave's enemies in; the opened fence calls it when the player enters.
    void StartNewWave();
    // The kill notice of every enemy (the class-wide removal event).
    void onUnitDestroy(engine::GameObject* g);
    void Complete();
    void nextlevel();

    void DisableAllEnemies();
    engine::Routine ShowWin();
    engine::Routine LevelComplete();
    // Whether the win ending has been started.
    bool winStarted() const { return winStarted_; }

    static void describe(engine::TypeBuilder<EnemyWaveSystem>& t);

private:
    void UpdateAreaColliders();
    bool allWavesCompleted() const;
    void SetEnemyTactics();
    // The current wave is cleared: on to the next, or the win when none is left.
    void advance();
    // Slow motion and the waits that open both endings.
    engine::Routine EndingOpening();
    // Whether a player of the scene has died (its defeat screen then takes over).
    bool playerDied() const;

    uint64_t destroyToken_ = 0;
    uint64_t reinforceToken_ = 0;
    bool subscribed_ = false;
    bool winStarted_ = false;
};

}  // namespace game
