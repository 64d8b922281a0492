#pragma once
// The three features of the feature shop, what they do and where that is remembered. A feature
// is bought once (kBought key = its number) and then switched on and off by its own button
// (kOn key = 1 while on). A feature takes effect in the next level the player starts.
//
//   1 IRON BODY     more health: the player's hit points x1.5
//   2 HEAVY HANDS   harder blows: the player's attack damage x1.5
//   3 COMBO MASTER  a longer combo window: the time allowed between combo steps x1.5

#include <string>

#include "platform/store/Prefs.h"

namespace game::Features {

inline constexpr int kCount = 3;
inline constexpr int kPrices[kCount] = {1200, 3300, 11000};
inline constexpr float kHealthFactor = 1.5f;
inline constexpr float kDamageFactor = 1.5f;
inline constexpr float kComboWindowFactor = 1.5f;

// "FeatureBought1".."FeatureBought3" and "FeatureOn1".."FeatureOn3"; feature numbers 1..3.
std::string BoughtKey(int feature);
std::string OnKey(int feature);

bool IsValid(int feature);
bool IsBought(const engine::Prefs& prefs, int feature);
bool IsOn(const engine::Prefs& prefs, int feature);
// Bought and switched on.
bool IsActive(const engine::Prefs& prefs, int feature);

}  // namespace game::Features
