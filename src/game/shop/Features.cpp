/*
 * Reads the feature switches from the preferences; a number outside 1 to 3 counts as neither
 * bought nor on.
 */
#include "game/shop/Features.h"

namespace game::Features {

bool IsValid(int feature) { return feature >= 1 && feature <= kCount; }

std::string BoughtKey(int feature) { return "FeatureBought" + std::to_string(feature); }
std::string OnKey(int feature) { return "FeatureOn" + std::to_string(feature); }

// The stored value must equal the feature's own number: feature 2 needs 2 under "FeatureBought2",
// and a 1 there does not count.
bool IsBought(const engine::Prefs& prefs, int feature) {
    return IsValid(feature) && prefs.GetInt(BoughtKey(feature)) == feature;
}

bool IsOn(const engine::Prefs& prefs, int feature) { return IsValid(feature) && prefs.GetInt(OnKey(feature)) == 1; }

bool IsActive(const engine::Prefs& prefs, int feature) { return IsBought(prefs, feature) && IsOn(prefs, feature); }

}  // namespace game::Features
