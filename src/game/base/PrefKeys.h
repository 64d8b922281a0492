#pragma once
// Every key the game keeps in the preference store. Saved progress (coins, characters, the level
// counter, the ad slot, the consent answer) and the blackboard of a running level (the red-light
// clock's lights and eliminations, the remote ad set-up) live side by side: a key never written
// reads 0, a write is seen by every read that follows, and no key is ever deleted.

#include <string>

namespace game::PrefKeys {

// A stored counter moved by `delta`, held at the ends of the 32-bit range instead of wrapping
// round: a save that has got there (by long play, or by hand) stays there rather than turning a
// rich balance or a high level number negative.
int AddSaturated(int value, long long delta);

// A participant of a red-light level that has acted on its trigger: the clock rewrites the
// trigger key with this value every frame, and no reader reacts to it.
inline constexpr int kSpent = 500;

// ---- red-light level (reset by the clock when the level starts) ----
inline constexpr const char* kRedGreen = "redgreen";    // 0 opening, 1 green, 2 red
inline constexpr const char* kRedGreen2 = "redgreen2";  // 1 green, 4 red
inline constexpr const char* kRedGreen3 = "redgreen3";  // 1 green, 3 red
inline constexpr int kLightPhases = 12;
// "redgreenLight1" ... "redgreenLight12".
std::string RedGreenLight(int phase);
inline constexpr const char* kDeath = "Death";
inline constexpr int kContestants = 5;
// "Death1" ... "Death5".
std::string DeathOf(int contestant);
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kPlayerDeath = "PlayerDeath";
inline constexpr const char* kRun = "run";
inline constexpr const char* kRedLight = "redLight";

// ---- coins ----
inline constexpr const char* kCash = "cash";    // coins won by finished levels; never decreased
inline constexpr const char* kBest = "Best";    // spendable balance; may go below 0
inline constexpr const char* kBest2 = "Best2";  // mirror of "Best", changed right after it

// ---- character shop: slots 1 and 3 to 8 (no slot carries the number 2) ----
bool IsShopSlot(int slot);
// "Alock1", "Alock3" ... "Alock8". A number outside a helper's table is logged and spelled the
// same way all the same.
std::string Alock(int slot);
// "Selected" for slot 1, "Selected3" ... "Selected8" for the others.
std::string Selected(int slot);

// ---- level counter ----
inline constexpr const char* kNum = "Num";  // current level from 1; 0 on a fresh install

// ---- advertising ----
inline constexpr const char* kADS = "ADS";  // 1..4 next network, 10 a request was just served
inline constexpr const char* kFB = "FB";
inline constexpr const char* kFB2 = "FB2";

// ---- the player's hit feel (settings screen): 0 as the settings asset says, 1 on, 2 off ----
inline constexpr const char* kHitFeel = "HitFeel";

// ---- the player's difficulty (settings screen): 0 not chosen (Normal), 1 Easy, 2 Normal, 3 Hard ----
inline constexpr const char* kDifficulty = "Difficulty";

// ---- consent panel: 1 once the user has accepted ----
inline constexpr const char* kConsent = "ConsentAccepted";

}  // namespace game::PrefKeys
