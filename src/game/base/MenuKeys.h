#pragma once
// The stored keys of the menus' own settings (besides the game's shared keys in PrefKeys):
// the sound switch and the two volume levels (the hit-feel switch is PrefKeys::kHitFeel, as the
// fight reads it too). All survive restarts.

namespace game::MenuKeys {

inline constexpr const char* kSoundOff = "SoundOff";  // 1 while music and effects are muted
// Volume levels in percent (0..100); read only once "AudioLevelsSaved" is 1, so a fresh install
// takes the settings asset's MusicVolume and SFXVolume.
inline constexpr const char* kMusicLevel = "MusicLevel";
inline constexpr const char* kEffectsLevel = "EffectsLevel";
inline constexpr const char* kLevelsSaved = "AudioLevelsSaved";

}  // namespace game::MenuKeys
