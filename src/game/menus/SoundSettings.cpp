/*
 * Keeps the sound choices in the preference store and pushes them to the mixer and the scene's
 * audio player. The setters for mute and levels write first and then call Apply, which reads the
 * values back through Muted, MusicLevel and EffectsLevel. The store is therefore the single
 * source: a value not yet written when Apply runs has no effect. Levels are stored as whole
 * percentages and used as factors from 0 to 1.
 */
#include "game/menus/SoundSettings.h"

#include <algorithm>
#include <cmath>

#include "game/base/MenuKeys.h"
#include "game/base/AudioPlayer.h"
#include "game/base/GameSettings.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/store/Prefs.h"
#include "game/fight/unit/HitFeel.h"

namespace game {

FB_REGISTER_COMPONENT(SoundSettings)

void SoundSettings::describe(engine::TypeBuilder<SoundSettings>&) {}

namespace {

// Clamps before scaling and rounds to the nearest whole: 0.456 is stored as 46, where a plain cast
// would give 45, and 1.7 is stored as 100.
int percent(float level) { return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * 100.0f)); }

float storedLevel(engine::World& world, const char* key, float fallback) {
    engine::Prefs& prefs = world.prefs();
    // One flag covers both levels. Without it a level saved as 0, which means silence, could not
    // be told from one that was never saved.
    if (prefs.GetInt(MenuKeys::kLevelsSaved) != 1) return std::clamp(fallback, 0.0f, 1.0f);
    return std::clamp(prefs.GetInt(key), 0, 100) / 100.0f;
}

}  // namespace

bool SoundSettings::Muted(engine::World& world) { return world.prefs().GetInt(MenuKeys::kSoundOff) == 1; }

void SoundSettings::SetMuted(engine::World& world, bool muted) {
    world.prefs().SetInt(MenuKeys::kSoundOff, muted ? 1 : 0);
    Apply(world);
}

float SoundSettings::MusicLevel(engine::World& world) {
    auto settings = GameSettings::Load();
    return storedLevel(world, MenuKeys::kMusicLevel, settings ? settings->MusicVolume : 1.0f);
}

float SoundSettings::EffectsLevel(engine::World& world) {
    auto settings = GameSettings::Load();
    return storedLevel(world, MenuKeys::kEffectsLevel, settings ? settings->SFXVolume : 1.0f);
}

void SoundSettings::SetLevels(engine::World& world, float music, float effects) {
    engine::Prefs& prefs = world.prefs();
    prefs.SetInt(MenuKeys::kMusicLevel, percent(music));
    prefs.SetInt(MenuKeys::kEffectsLevel, percent(effects));
    // Must be set before Apply, or the first save would still read the settings asset's volumes
    // instead of the new levels.
    prefs.SetInt(MenuKeys::kLevelsSaved, 1);
    Apply(world);
}

bool SoundSettings::HitFeel(engine::World& world) { return HitFeelEnabled(world); }

// Off is written as 2, so either choice the player makes differs from 0.
void SoundSettings::SetHitFeel(engine::World& world, bool on) { world.prefs().SetInt(PrefKeys::kHitFeel, on ? 1 : 2); }

void SoundSettings::Apply(engine::World& world) {
    // Muting touches the master volume alone; the levels below are set even while muted, so
    // unmuting brings back the right mix.
    if (auto* audio = world.GetSubsystem<engine::AudioSubsystem>())
        audio->system().SetMasterVolume(Muted(world) ? 0.0f : 1.0f);
    AudioPlayer* player = GlobalAudioPlayer::audioPlayer.get();
    if (!player) return;
    player->musicVolume = MusicLevel(world);
    player->sfxVolume = EffectsLevel(world);
    // Music already playing takes the new level at once; effects are short and take it from
    // their next play.
    for (engine::AudioSource* source : world.FindObjectsOfType<engine::AudioSource>()) {
        if (source->outputAudioMixerGroup != engine::AudioMixer::kMusic || !source->clip) continue;
        for (const AudioItem& item : player->AudioList)
            if (!item.clip.empty() && item.clip.front() == source->clip) {
                // Computed from the item's own volume and not from the source's current one, so
                // repeated calls do not compound: an item at 0.5 with music at 0.4 gives 0.2 each
                // time.
                source->volume = item.volume * player->musicVolume;
                break;
            }
    }
}

// Both: the audio player may be created before or after this component, and nothing plays
// before the first frame.
void SoundSettings::Awake() { Apply(world()); }
void SoundSettings::Start() { Apply(world()); }

}  // namespace game
