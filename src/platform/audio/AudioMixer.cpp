/*
 * Turns a group name into the factor a voice plays at, from a short list of named volumes searched
 * in order, where a name not in the list counts as volume 1.
 */
#include "platform/audio/AudioMixer.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace engine {

AudioMixer::AudioMixer() {
    AddGroup(kMusic);
    AddGroup(kSfx);
}

void AudioMixer::AddGroup(std::string_view name) {
    // An empty name is refused, so it stays unknown and routes to master alone. A new group starts
    // at the 1 that unknown names already get, so adding it changes no gain.
    if (!find(name) && !name.empty()) groups_.push_back({std::string(name), 1.0f});
}

bool AudioMixer::HasGroup(std::string_view name) const { return find(name) != nullptr; }

std::vector<std::string> AudioMixer::groups() const {
    std::vector<std::string> out;
    for (const Group& g : groups_) out.push_back(g.name);
    return out;
}

bool AudioMixer::SetVolume(std::string_view group, float volume) {
    auto* g = const_cast<Group*>(find(group));
    if (!g) {
        LogWarning("audio", "no mixer group named '" + std::string(group) + "'");
        return false;
    }
    g->volume = Mathf::IsFinite(volume) ? Mathf::Clamp01(volume) : 1.0f;
    return true;
}

float AudioMixer::volume(std::string_view group) const {
    const Group* g = find(group);
    return g ? g->volume : 1.0f;
}

void AudioMixer::SetMasterVolume(float volume) { master_ = Mathf::IsFinite(volume) ? Mathf::Clamp01(volume) : 1.0f; }

// Master 0.5 and group 0.4 give 0.2; hushing gives 0 while both stored volumes stay as they are.
float AudioMixer::GainFor(std::string_view group) const { return hushed_ ? 0.0f : master_ * volume(group); }

const AudioMixer::Group* AudioMixer::find(std::string_view name) const {
    for (const Group& g : groups_)
        if (g.name == name) return &g;
    return nullptr;
}

}  // namespace engine
