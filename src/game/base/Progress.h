#pragma once
// The player's progress, one owner for each stored value: the level counter "Num" (the number
// of the level being played, from 1), the level coins "cash" (the trophy total: only ever
// grows) and the level map's own keys - the furthest level unlocked and the best result (stars)
// of each level. Every writer goes through here; counters saturate at the ends of the 32-bit
// range; every change raises `Changed` once, which labels subscribe to instead of polling.

#include <string>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace game::Progress {

// Map keys (new with the level map; they mean nothing to older saves, which read 0).
inline constexpr const char* kReached = "LevelReached";  // furthest level unlocked, from 1
// "LevelStars1", "LevelStars2", ...: 0 never won, 1 to 3 the best result so far.
std::string StarsKey(int number);
inline constexpr int kMaxStars = 3;

// "Num", at least 1: a fresh install (0) is stored as level 1 on the first read.
int Level(engine::World& world);
void SetLevel(engine::World& world, int number);

int Trophies(engine::World& world);
void AddTrophies(engine::World& world, int amount);

int Reached(engine::World& world);  // at least 1
// Unlocks up to `number` (never locks again).
void Reach(engine::World& world, int number);

int Stars(engine::World& world, int number);
// Keeps the better of the stored and the new result (clamped to 1..kMaxStars).
void RecordStars(engine::World& world, int number, int stars);

// Raised after every change of a value above.
extern engine::Event<> Changed;

}  // namespace game::Progress
