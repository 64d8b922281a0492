/*
 * Live voices sit in a map by id, and nothing is played: clip time moves only when Advance is
 * called. Voice calls that change something append a copy of the voice's settings to the request
 * log, while unknown ids, refused starts and repeated values leave no entry. A voice that is
 * stopped or runs out is erased, so from then on its id reads as Stopped.
 */
#include "platform/audio/NullAudioBackend.h"

#include <cmath>

namespace engine {

VoiceId NullAudioBackend::Start(const ClipPtr& clip, const VoiceParams& params) {
    if (!clip || static_cast<int>(voices_.size()) >= maxVoices_) return 0;
    // Counting starts at 1, which leaves 0 to mean a refused start.
    VoiceId id = ++next_;
    Voice& v = voices_[id];
    v.clip = clip;
    v.params = params;
    record(Op::Start, id, v);
    return id;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.params == params) return;
    it->second.params = params;
    record(Op::Update, voice, it->second);
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    VoiceState want = paused ? VoiceState::Paused : VoiceState::Playing;
    if (it->second.state == want) return;
    it->second.state = want;
    record(paused ? Op::Pause : Op::Resume, voice, it->second);
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Recorded before the erase, since the entry is read from the voice.
    record(Op::Stop, voice, it->second);
    voices_.erase(it);
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? VoiceState::Stopped : it->second.state;
}

float NullAudioBackend::PlaybackTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0.0f;
    double len = it->second.clip->length();
    double t = it->second.time;
    // The stored time keeps growing past the end; only the answer wraps, so 5 s into a 2 s loop
    // reads 1 s.
    if (it->second.params.loop && len > 0.0) t = std::fmod(t, len);
    return static_cast<float>(t);
}

void NullAudioBackend::Advance(float realDeltaSeconds) {
    if (realDeltaSeconds <= 0.0f) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Half a second at pitch 2 moves 1 s through the clip; a paused voice stays put.
        if (v.state == VoiceState::Playing) v.time += static_cast<double>(realDeltaSeconds) * v.params.pitch;
        // A stopped-by-itself voice is forgotten just as a real source returns to its pool.
        if (!v.params.loop && v.time >= v.clip->length()) {
            record(Op::Ended, it->first, v);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

std::optional<VoiceParams> NullAudioBackend::Inspect(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return std::nullopt;
    return it->second.params;
}

std::vector<NullAudioBackend::Request> NullAudioBackend::Starts(std::string_view clipName) const {
    std::vector<Request> out;
    for (const Request& r : requests_)
        if (r.op == Op::Start && (clipName.empty() || r.clip == clipName)) out.push_back(r);
    return out;
}

}  // namespace engine
