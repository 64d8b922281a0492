#pragma once
// The player's sound settings, kept in the preference store and applied to the audio mixer at
// every scene start: the sound switch (mutes music and effects together), the music and effects
// levels (the settings asset's MusicVolume and SFXVolume until the player moves a slider) and
// the hit-feel switch (hit-stop and camera shake).
//
// The levels are the scene's audio player's music and effect factors (so a fresh install sounds
// exactly as the asset says); a slider also moves the music that is playing at once. The sound
// switch is the mixer's master volume.
//
// One component on the level UI applies them when the scene starts; the settings screen and the
// sound button change them through the static operations.

#include "platform/core/World.h"

namespace game {

class SoundSettings : public engine::Component {
    FB_COMPONENT(SoundSettings, engine::Component)
public:
    static bool Muted(engine::World& world);
    static void SetMuted(engine::World& world, bool muted);
    // 0..1.
    static float MusicLevel(engine::World& world);
    static float EffectsLevel(engine::World& world);
    static void SetLevels(engine::World& world, float music, float effects);
    // Hit-stop and camera shake: the player's choice, or the settings asset's when none.
    static bool HitFeel(engine::World& world);
    static void SetHitFeel(engine::World& world, bool on);

    // Mixer and the scene's audio player as the store says.
    static void Apply(engine::World& world);

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<SoundSettings>& t);
};

}  // namespace game
