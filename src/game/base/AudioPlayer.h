#pragma once
// The scene's player of named sounds: flat one-shots on its own audio source, positioned sounds
// on short-lived objects in the world, and looping music on objects of their own. Game code
// reaches it through GlobalAudioPlayer, which it registers with when it is created.
//
// Volumes are the item's volume times the music or effect factor, which come from the settings
// asset (1.0 each when it is missing).

#include <string>
#include <vector>

#include "game/base/AudioItem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace game {

class AudioPlayer : public engine::Component {
    FB_COMPONENT(AudioPlayer, engine::Component)
public:
    std::vector<AudioItem> AudioList;
    engine::Ref<engine::AudioSource> source;  // taken from this object at creation
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;

    // Every item of that name plays once on `source`; the last one leaves its volume and loop
    // flag on the source. "no sfx found with name: " when no item bears the name.
    void playSFX(const std::string& name);
    // A 3D sound object named after the item, under `parent` (or the root of this object's
    // hierarchy), removed when a non-looping clip has ended. A play sooner than the item's
    // MinTimeBetweenCall after its previous one ends the whole call silently.
    void playSFXAtPosition(const std::string& name, engine::Vector3 worldPosition, engine::GameObject* parent);
    void playSFXAtPosition(const std::string& name, engine::Vector3 worldPosition);
    // A new looping object "Music", made whether or not an item bears the name.
    void playMusic(const std::string& name);

    void Awake() override;

    static void describe(engine::TypeBuilder<AudioPlayer>& t);

private:
    static bool playable(const AudioItem& item) { return !item.clip.empty(); }
    static const engine::ClipPtr& pick(const AudioItem& item);
};

}  // namespace game
