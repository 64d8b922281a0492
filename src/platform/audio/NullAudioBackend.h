#pragma once
// The silent backend: used headless, in tests, and whenever no audio device opens.
//
// It keeps time like a real device (a voice ends after clip length / pitch seconds of
// Advance, unless it loops or is paused) and records every request it receives, so tests and
// the automation dump can say what played, where, how loud and whether it looped.

#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    enum class Op { Start, Update, Pause, Resume, Stop, Ended };
    struct Request {
        Op op;
        VoiceId voice;
        std::string clip;  // clip name
        VoiceParams params;
    };
    struct Voice {
        ClipPtr clip;
        VoiceParams params;
        VoiceState state = VoiceState::Playing;
        double time = 0.0;  // seconds into the clip, before wrapping
    };

    explicit NullAudioBackend(int maxVoices = 32) : maxVoices_(maxVoices) {}

    std::string_view name() const override { return "null"; }
    bool silent() const override { return true; }
    int maxVoices() const override { return maxVoices_; }

    VoiceId Start(const ClipPtr& clip, const VoiceParams& params) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;
    void SetListener(const ListenerParams& listener) override { listener_ = listener; }
    void Advance(float realDeltaSeconds) override;
    std::optional<VoiceParams> Inspect(VoiceId voice) const override;

    // Every request since construction or the last ClearRequests(), in order.
    const std::vector<Request>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    // Only the Start requests, optionally of one clip name.
    std::vector<Request> Starts(std::string_view clipName = {}) const;
    // Live (playing or paused) voices by id.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const ListenerParams& listener() const { return listener_; }

private:
    void record(Op op, VoiceId id, const Voice& v) { requests_.push_back({op, id, v.clip ? v.clip->name() : "", v.params}); }

    int maxVoices_;
    VoiceId next_ = 0;
    std::map<VoiceId, Voice> voices_;
    std::vector<Request> requests_;
    ListenerParams listener_;
};

}  // namespace engine
