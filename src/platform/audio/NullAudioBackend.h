#pragma once
// The silent backend: used headless, in tests, and whenever no audio device opens.
//
// It keeps time like a real device (a voice ends after clip length / pitch seconds of
// Advance, unless it loops or is paused) and records the requests it receives, so tests and
// the automation dump can say what played, where, how loud and whether it looped. It keeps
// the latest kHistory requests at least (a soak of hours stays flat) and counts them all.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/History.h"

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

    // Requests kept at least; older ones go (the counts below still include them).
    static constexpr size_t kHistory = 4096;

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

    // The requests since construction or the last ClearRequests(), in order: all of them up to
    // kHistory, the latest kHistory or more after that.
    const std::vector<Request>& requests() const { return requests_; }
    void ClearRequests() {
        requests_.clear();
        counts_ = {};
    }
    // How many requests of that kind were made since construction or ClearRequests(), kept
    // or not.
    uint64_t requestCount(Op op) const { return counts_[static_cast<size_t>(op)]; }
    // Only the Start requests, optionally of one clip name.
    std::vector<Request> Starts(std::string_view clipName = {}) const;
    // Live (playing or paused) voices by id.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const ListenerParams& listener() const { return listener_; }

private:
    void record(Op op, VoiceId id, const Voice& v) {
        ++counts_[static_cast<size_t>(op)];
        AppendToHistory(requests_, Request{op, id, v.clip ? v.clip->name() : "", v.params}, kHistory);
    }

    int maxVoices_;
    VoiceId next_ = 0;
    std::map<VoiceId, Voice> voices_;
    std::vector<Request> requests_;
    std::array<uint64_t, 6> counts_{};  // by Op
    ListenerParams listener_;
};

}  // namespace engine
