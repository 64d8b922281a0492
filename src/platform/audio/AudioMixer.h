#pragma once
// Mixer groups: named volume controls a source routes through ("Music", "SFX"), under a master
// volume. A source's voices play at volume x group volume x master volume.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer {
public:
    static constexpr std::string_view kMusic = "Music";
    static constexpr std::string_view kSfx = "SFX";

    // Starts with the groups "Music" and "SFX" at volume 1.
    AudioMixer();

    // Adds a group at volume 1; does nothing when it exists.
    void AddGroup(std::string_view name);
    bool HasGroup(std::string_view name) const;
    std::vector<std::string> groups() const;

    // Volumes are clamped to [0, 1]. Setting an unknown group logs and changes nothing.
    bool SetVolume(std::string_view group, float volume);
    // 1 for an unknown group.
    float volume(std::string_view group) const;
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }
    // Silences everything without touching the master volume, which stays the player's: an
    // interstitial ad over the game hushes it, and the game sounds as it did once it is closed.
    void SetHushed(bool hushed) { hushed_ = hushed; }
    bool hushed() const { return hushed_; }

    // The factor a source of `group` plays at. The empty name routes to master only; an
    // unknown name does too (AudioSystem logs it once).
    float GainFor(std::string_view group) const;

private:
    struct Group {
        std::string name;
        float volume = 1.0f;
    };
    const Group* find(std::string_view name) const;
    std::vector<Group> groups_;
    float master_ = 1.0f;
    bool hushed_ = false;
};

}  // namespace engine
