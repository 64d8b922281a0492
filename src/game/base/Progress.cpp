/*
 * Reads and writes progress values in the preference store, with setters passing through write,
 * which raises Changed. Getters bring stored numbers into their valid range, and setters for
 * coins, unlocked level and stars refuse to lower a value.
 */
#include "game/base/Progress.h"

#include <algorithm>

#include "game/base/PrefKeys.h"
#include "platform/core/ClassWide.h"
#include "platform/store/Prefs.h"

namespace game::Progress {

FB_CLASS_WIDE(Changed, engine::Event<>)

namespace {
void write(engine::World& world, const std::string& key, int value) {
    engine::Prefs& prefs = world.prefs();
    // Storing an equal value raises no event, so labels are not refreshed for nothing.
    if (prefs.GetInt(key) == value) return;
    prefs.SetInt(key, value);
    Changed.Raise();
}
}  // namespace

std::string StarsKey(int number) { return "LevelStars" + std::to_string(number); }

int Level(engine::World& world) {
    const int n = world.prefs().GetInt(PrefKeys::kNum);
    if (n >= 1) return n;
    // This read can therefore raise Changed. A subscriber that calls Level again finds 1 stored
    // and does not set off another round.
    write(world, PrefKeys::kNum, 1);
    return 1;
}

void SetLevel(engine::World& world, int number) { write(world, PrefKeys::kNum, std::max(number, 1)); }

int Trophies(engine::World& world) { return world.prefs().GetInt(PrefKeys::kCash); }

void AddTrophies(engine::World& world, int amount) {
    // Never decreased: a negative amount is a caller's slip and changes nothing.
    if (amount <= 0) return;
    // At 2147483640, adding 10 stores 2147483647; further additions leave that value and raise
    // nothing.
    write(world, PrefKeys::kCash, PrefKeys::AddSaturated(Trophies(world), amount));
}

int Reached(engine::World& world) { return std::max(world.prefs().GetInt(kReached), 1); }

void Reach(engine::World& world, int number) {
    if (number > Reached(world)) write(world, kReached, number);
}

int Stars(engine::World& world, int number) {
    return std::clamp(world.prefs().GetInt(StarsKey(number)), 0, kMaxStars);
}

void RecordStars(engine::World& world, int number, int stars) {
    // A result of 0 counts as 1 and 5 counts as 3.
    stars = std::clamp(stars, 1, kMaxStars);
    if (stars > Stars(world, number)) write(world, StarsKey(number), stars);
}

}  // namespace game::Progress
