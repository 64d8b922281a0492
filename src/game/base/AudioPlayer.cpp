/*
 * Plays named sounds by scanning AudioList, where several items may share a name and an item
 * without clips is passed over. Effects go either through the shared source as one-shots or onto a
 * new object at a world position, and music gets a new object per call. Awake must run first, as
 * it fetches the source, copies the volume factors and registers the player with
 * GlobalAudioPlayer. Apart from playback, a name check is registered at program start so that
 * asset loading can report sound names the template lacks.
 */
#include "game/base/AudioPlayer.h"

#include "game/base/GameSettings.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/TimeToLive.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/LoadCheck.h"
#include "platform/data/Resources.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace game {

FB_REGISTER_COMPONENT(AudioPlayer)

namespace {
constexpr float kPositionedMinDistance = 4.0f;
const char* const kNoSfx = "no sfx found with name: ";

// The names of the sounds the game's audio player holds (its template's AudioList), for the
// load check of every field that names a sound. Without the template (a test's own assets)
// a name cannot be judged and passes.
const std::set<std::string>* soundNames() {
    // The parsed names are kept between calls, because the load check may ask once per sound
    // field. A changed path or write time causes a fresh parse, so an edited template is picked up
    // without a restart.
    static std::string cachedPath;
    static std::filesystem::file_time_type cachedTime;
    static std::set<std::string> cached;
    const std::string path = engine::Resources::FindFile("templates/AudioPlayer.json");
    if (path.empty()) return nullptr;
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (path != cachedPath || time != cachedTime) {
        cachedTime = time;
        cached.clear();
        // With exceptions turned off, malformed JSON gives a discarded value that is not an
        // object. The set then stays empty and each name checked is reported as unknown, unlike a
        // template that is not found, which lets names pass.
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(path), nullptr, false);
        if (doc.is_object())
            for (const auto& c : doc.value("components", nlohmann::json::array()))
                if (c.is_object() && c.value("type", "") == "AudioPlayer")
                    for (const auto& item : c.value("AudioList", nlohmann::json::array()))
                        if (item.is_object() && item.contains("name") && item["name"].is_string())
                            cached.insert(item["name"].get<std::string>());
        cachedPath = path;
    }
    return &cached;
}

// An empty string means the name is accepted; other text is the complaint. The constant exists so
// that its initializer performs the registration before main code asks for the check.
[[maybe_unused]] const bool sounds = (engine::RegisterNameKind("sound", [](const engine::LoadCheck&, std::string_view name) {
    const std::set<std::string>* names = soundNames();
    return !names || names->count(std::string(name)) ? std::string{}
                                                     : "no sound named '" + std::string(name) + "' in the audio player";
}), true);
}  // namespace

void AudioPlayer::describe(engine::TypeBuilder<AudioPlayer>& t) {
    t.field("AudioList", &AudioPlayer::AudioList)
        .field("source", &AudioPlayer::source)
        .field("musicVolume", &AudioPlayer::musicVolume)
        .field("sfxVolume", &AudioPlayer::sfxVolume)
        .op("playSFX", &AudioPlayer::playSFX)
        .op("playMusic", &AudioPlayer::playMusic);
}

void AudioPlayer::Awake() {
    GlobalAudioPlayer::audioPlayer = this;
    source = GetComponent<engine::AudioSource>();
    // The factors are copied once, so a later change of volume has to be made on these members,
    // not in the settings asset.
    if (auto settings = GameSettings::Load()) {
        musicVolume = settings->MusicVolume;
        sfxVolume = settings->SFXVolume;
    }
}

const engine::ClipPtr& AudioPlayer::pick(const AudioItem& item) {
    // The item must have at least one clip, which callers ensure through playable. The upper bound
    // is the clip count: with three clips the call is Range(0, 3), for indexes 0 to 2.
    return item.clip[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(item.clip.size())))];
}

void AudioPlayer::playSFX(const std::string& name) {
    bool matched = false;
    for (const AudioItem& item : AudioList) {
        if (item.name != name) continue;
        // Set before the clip test, so an item that exists but has no clips does not log the name
        // as missing.
        matched = true;
        engine::AudioSource* src = source.get();
        if (!playable(item) || !src) continue;
        src->PlayOneShot(pick(item));
        // These stay on the shared source and also apply to later one-shots.
        src->volume = sfxVolume * item.volume;
        src->loop = item.loop;
    }
    if (!matched) engine::Log(kNoSfx + name);
}

void AudioPlayer::playSFXAtPosition(const std::string& name, engine::Vector3 worldPosition) {
    playSFXAtPosition(name, worldPosition, &transform().root().gameObject());
}

void AudioPlayer::playSFXAtPosition(const std::string& name, engine::Vector3 worldPosition,
                                    engine::GameObject* parent) {
    bool matched = false;
    const float now = time().time;
    for (AudioItem& item : AudioList) {
        if (item.name != name) continue;
        matched = true;
        if (!playable(item)) continue;
        // With a limit of 0.5, a play at 10.2 after one at 10.0 is refused, as 0.2 is below 0.5.
        // The default limit of 0 refuses nothing. Items of the same name earlier in the list have
        // already played by the time this returns.
        if (now - item.lastTimePlayed < item.MinTimeBetweenCall) return;
        item.lastTimePlayed = now;
        const engine::ClipPtr& clip = pick(item);

        engine::GameObject* go = world().CreateGameObject(name, parent ? &parent->transform() : nullptr);
        go->transform().SetPosition(worldPosition);
        auto* s = go->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        s->spatialBlend = 1.0f;
        s->minDistance = kPositionedMinDistance;
        s->volume = item.volume * sfxVolume;
        // Routes the new source to the same mixer group as the player's own, so group settings
        // apply to positioned sounds as well.
        if (engine::AudioSource* own = source.get()) s->outputAudioMixerGroup = own->outputAudioMixerGroup;
        s->loop = item.loop;
        s->Play();
        // A looping sound has no end, so it gets no lifetime and stays until something else
        // destroys its object. The clip test guards the length read.
        if (!item.loop && clip) go->AddComponent<TimeToLive>()->LifeTime = clip->length();
    }
    if (!matched) engine::Log(kNoSfx + name);
}

void AudioPlayer::playMusic(const std::string& name) {
    engine::GameObject* go = world().CreateGameObject("Music");
    auto* s = go->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->outputAudioMixerGroup = std::string(engine::AudioMixer::kMusic);
    for (const AudioItem& item : AudioList) {
        if (item.name != name || !playable(item)) continue;
        // Music takes the first clip, not a random one. Matching items share this one source, so
        // the last playable match decides clip and volume.
        s->clip = item.clip.front();
        s->loop = true;
        s->volume = item.volume * musicVolume;
        s->Play();
    }
}

}  // namespace game
