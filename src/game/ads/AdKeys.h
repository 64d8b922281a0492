#pragma once
// The stored keys of the ads' own (besides the game's shared keys in PrefKeys).

namespace game::AdKeys {

// 1 once the player answered the consent panel with "NO, THANKS" (ads without personal data);
// an acceptance is PrefKeys::kConsent = 1 and clears this.
inline constexpr const char* kConsentRefused = "ConsentRefused";
// 1 from the first session of an install on: the first session shows no interstitial in its
// first minutes.
inline constexpr const char* kSessionsStarted = "AdSessionsStarted";

}  // namespace game::AdKeys
