#pragma once
// The order of play: which level comes first, which next, and what a won or lost level leads to.
// The level list is data (the settings asset "Levels", assets/settings/Levels.json), put into
// GlobalGameSettings::LevelData once per run; every screen that changes scene asks here rather
// than naming a scene itself.
//
// With an empty list (no asset: a scene opened on its own in a test or tool), and in a scene
// that plays no level of the list (the training stage, the arena), every ending reloads the
// running scene, as before the level map existed.
//
// The red-light level's end screens lead on through the same two calls as the fighting
// levels': a win records its result with RecordWin and goes on with Next; a defeat retries
// with Restart (or goes back to the map with OpenMap). Finish() is that pair in one call.

#include <string>

#include "game/level/LevelData.h"
#include "platform/core/World.h"

namespace game {

class UISceneLoader;

namespace LevelFlow {

inline constexpr const char* kMapScreen = "LevelMap";

// Fills the list from the settings asset when it has not been tried in this run.
void Load();
int Count();
const LevelData* At(int levelId);
// The level being played (GlobalGameSettings::currentLevelId); null with an empty list.
const LevelData* Current();
// 1-based number of a level, as the map and the HUD show it.
inline int NumberOf(int levelId) { return levelId + 1; }

// At a level scene's creation: a scene opened on its own (not by the flow) takes the level of
// the list that plays it - the one the level counter names, else the furthest unlocked one -
// and the level counter "Num" follows the level played. Also notes the balance the level
// starts with (for the win screen's "coins earned"). Safe to call more than once.
void OnSceneStart(engine::World& world);

// The level a run starts with: the furthest one unlocked.
int FirstId(engine::World& world);
// The scene of FirstId, or `fallback` with an empty list.
std::string FirstScene(engine::World& world, const std::string& fallback);

bool Unlocked(engine::World& world, int levelId);

// Scene changes, all through the given fading loader. Play refuses a locked or unknown level
// (false). Next goes on to the level after the current one; after the last one it shows the
// map. Restart plays the running level again.
bool Play(engine::World& world, UISceneLoader& loader, int levelId);
void Next(engine::World& world, UISceneLoader& loader);
void Restart(engine::World& world, UISceneLoader& loader);
// Shows the level map screen of the running scene's UI (false when it has none).
bool OpenMap(engine::World& world);

// The running level was won with `stars` (1 to 3): stores the best result, unlocks the next
// level and pays the level's clear bonus. Once per scene: later calls return 0 and change
// nothing. Returns the bonus paid.
int RecordWin(engine::World& world, int stars);
bool WinRecorded();
// Spendable coins this level has added so far (kills and bonus, less a death's penalty).
int CoinsEarnedHere(engine::World& world);

// A red-light level's end: won -> RecordWin(stars) and Next; lost -> Restart.
void Finish(engine::World& world, UISceneLoader& loader, bool won, int stars);

}  // namespace LevelFlow
}  // namespace game
