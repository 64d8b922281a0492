/*
 * Keeps two tables in step with the backend: sources by id, and live voices that each name their
 * source. Settings and mixer changes are stored first, then turned into final parameters by
 * paramsFor and pushed to the voices they affect. A play goes through startVoice, which either
 * starts a voice at once or parks the request in waiting_ until its clip is ready. Update reaps
 * ended voices and then starts the parked plays, so it has to run every frame. Voices are removed
 * through stopVoice, which keeps the source's main id from pointing at a dead voice.
 */
#include "platform/audio/AudioSystem.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <vector>

#include "platform/audio/ClipRender.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenALBackend.h"
#include "platform/core/Log.h"

namespace engine {

std::unique_ptr<AudioSystem> AudioSystem::Create(AudioOutput output) {
    if (output == AudioOutput::Device) {
        std::string error;
        if (auto backend = CreateOpenALBackend(&error)) return std::make_unique<AudioSystem>(std::move(backend));
        LogWarning("audio", error + "; running silent");
    }
    return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // The backend is given the starting listener here because SetListener skips a value equal to
    // listener_ and so would not send the default.
    backend_->SetListener(listener_);
    prefetcher_.SetKeepSamples(!backend_->keepsCopies());
}

AudioSystem::~AudioSystem() {
    // Goes straight to the backend, as stopVoice would erase entries from the map being walked.
    for (auto& [id, v] : voices_) backend_->Stop(id);
}

NullAudioBackend* AudioSystem::recorder() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

bool AudioSystem::SetGroupVolume(std::string_view group, float volume) {
    if (!mixer_.SetVolume(group, volume)) return false;
    // Gain is worked out when parameters are pushed, so playing voices hear the new volume only
    // through this call.
    pushAll();
    return true;
}

void AudioSystem::SetMasterVolume(float volume) {
    mixer_.SetMasterVolume(volume);
    pushAll();
}

void AudioSystem::SetHushed(bool hushed) {
    if (mixer_.hushed() == hushed) return;
    mixer_.SetHushed(hushed);
    pushAll();
}

SourceId AudioSystem::CreateSource(const SourceSettings& settings) {
    SourceId id = ++nextSource_;
    sources_[id].settings = settings;
    checkGroup(settings.group);
    return id;
}

void AudioSystem::DestroySource(SourceId source) {
    if (!sources_.count(source)) return;
    // Must come before the erase: Stop returns early for an unknown source and would leave its
    // voices and waiting plays behind.
    Stop(source);
    sources_.erase(source);
}

void AudioSystem::Configure(SourceId source, const SourceSettings& settings) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    Source& s = it->second;
    // Clips are compared by pointer. A change also drops a main play still waiting, or the old
    // clip would start later; one-shots carry their own clip and go on.
    if (s.settings.clip != settings.clip) {
        if (s.main) stopVoice(s.main);
        s.main = 0;
        dropWaiting(source, true);
    }
    if (s.settings.group != settings.group) checkGroup(settings.group);
    s.settings = settings;
    pushParams(source, s);
}

void AudioSystem::SetPosition(SourceId source, Vector3 position) {
    auto it = sources_.find(source);
    if (it == sources_.end() || it->second.settings.position == position) return;
    it->second.settings.position = position;
    pushParams(source, it->second);
}

const SourceSettings* AudioSystem::settings(SourceId source) const {
    auto it = sources_.find(source);
    return it == sources_.end() ? nullptr : &it->second.settings;
}

bool AudioSystem::Play(SourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return false;
    Source& s = it->second;
    // A source can be paused with no main voice, for instance when only one-shots were playing.
    // Those resume here, and the clip then starts from the beginning below.
    if (s.paused) {
        UnPause(source);
        if (s.main || waitingMain(source)) return true;
    }
    if (s.main) {
        stopVoice(s.main);
        s.main = 0;
    }
    dropWaiting(source, true);
    if (!s.settings.clip) return false;
    s.main = startVoice(source, s, s.settings.clip, true, 1.0f);
    // A zero id alone does not mean failure: the play may have been put off, and that counts as
    // success.
    return s.main != 0 || waitingMain(source);
}

void AudioSystem::Stop(SourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    // Ids are collected first because stopVoice erases from voices_, which would invalidate the
    // loop's iterator.
    std::vector<VoiceId> mine;
    for (const auto& [vid, v] : voices_)
        if (v.source == source) mine.push_back(vid);
    for (VoiceId v : mine) stopVoice(v);
    dropWaiting(source, false);
    it->second.main = 0;
    it->second.paused = false;
}

void AudioSystem::Pause(SourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    // The flag is set even when nothing is live, so that a play still waiting for its samples
    // begins paused in startArrived.
    it->second.paused = true;
    for (const auto& [vid, v] : voices_)
        if (v.source == source) backend_->SetPaused(vid, true);
}

void AudioSystem::UnPause(SourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end() || !it->second.paused) return;
    it->second.paused = false;
    for (const auto& [vid, v] : voices_)
        if (v.source == source) backend_->SetPaused(vid, false);
}

bool AudioSystem::PlayOneShot(SourceId source, const ClipPtr& clip, float volumeScale) {
    auto it = sources_.find(source);
    if (it == sources_.end() || !clip) return false;
    if (!Mathf::IsFinite(volumeScale) || volumeScale < 0.0f) volumeScale = 0.0f;
    size_t waitingBefore = waiting_.size();
    // A put-off one-shot returns 0 from startVoice but adds an entry to waiting_, so growth of the
    // list tells it from a refusal.
    return startVoice(source, it->second, clip, false, volumeScale) != 0 || waiting_.size() > waitingBefore;
}

bool AudioSystem::IsPlaying(SourceId source) const {
    for (const auto& [vid, v] : voices_)
        if (v.source == source && backend_->State(vid) == VoiceState::Playing) return true;
    // A waiting play counts as playing unless its source is paused.
    for (const Waiting& w : waiting_)
        if (w.source == source) return !IsPaused(source);
    return false;
}

bool AudioSystem::IsPaused(SourceId source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && it->second.paused;
}

float AudioSystem::Time(SourceId source) const {
    auto it = sources_.find(source);
    if (it == sources_.end() || !it->second.main) return 0.0f;
    return backend_->PlaybackTime(it->second.main);
}

int AudioSystem::VoiceCount(SourceId source) const {
    int n = 0;
    for (const auto& [vid, v] : voices_) n += v.source == source;
    return n;
}

void AudioSystem::SetListener(Vector3 position, Quaternion rotation) {
    ListenerParams l{position, rotation};
    if (l == listener_) return;
    listener_ = l;
    backend_->SetListener(l);
}

void AudioSystem::Update(float realDeltaSeconds) {
    // Effects made ahead for a device wait in the sound cache, not in memory (those the cache
    // held were never read): their first play reads them back, a small file, and the device
    // keeps its own copy. Loops stay, as they were made to start now; so does whatever the
    // cache could not take.
    bool released = false;
    for (const auto& made : prefetcher_.TakeMade())
        if (auto render = made.lock(); render && render->cached() && !render->shape().slow) {
            render->Release();
            released = true;
        }
#if defined(__GLIBC__)
    // The samples were the worker's allocations: hand the freed pages back to the system.
    if (released) malloc_trim(0);
#else
    (void)released;
#endif
    // Where there is no worker (the web build), the renders queued ahead are made here, a few
    // milliseconds a frame.
    prefetcher_.Pump(0.004);
    backend_->Advance(realDeltaSeconds);
    // Two passes, since stopVoice erases from voices_. Reaping comes before startArrived so that
    // the slots freed this frame are there for the arriving plays.
    std::vector<VoiceId> ended;
    for (const auto& [vid, v] : voices_)
        if (backend_->State(vid) == VoiceState::Stopped) ended.push_back(vid);
    for (VoiceId v : ended) stopVoice(v);
    startArrived();
}

void AudioSystem::PrefetchEffects() {
    uint64_t generation = ClipRender::Generation();
    // The stored value begins at UINT64_MAX, so the first call is not taken for a repeat.
    if (generation == prefetchedGeneration_) return;
    prefetchedGeneration_ = generation;
    prefetcher_.Queue(ClipRender::PendingEffects());
}

void AudioSystem::startArrived() {
    if (waiting_.empty()) return;
    std::vector<Waiting> arrived;
    // Ready plays leave waiting_ before they are started; one whose voice is then refused is
    // dropped, not tried again next frame.
    std::erase_if(waiting_, [&arrived](Waiting& w) {
        if (!w.clip->ready()) return false;
        arrived.push_back(std::move(w));
        return true;
    });
    for (Waiting& w : arrived) {
        auto it = sources_.find(w.source);
        if (it == sources_.end()) continue;
        Source& s = it->second;
        VoiceId vid = startNow(w.source, s, w.clip, w.main, w.scale);
        if (w.main) s.main = vid;
        // The source was paused while the clip was being made. The voice is started and then
        // paused, so UnPause has something to resume.
        if (vid && s.paused) backend_->SetPaused(vid, true);
    }
}

void AudioSystem::dropWaiting(SourceId source, bool mainOnly) {
    std::erase_if(waiting_, [&](const Waiting& w) { return w.source == source && (w.main || !mainOnly); });
}

bool AudioSystem::waitingMain(SourceId source) const {
    for (const Waiting& w : waiting_)
        if (w.source == source && w.main) return true;
    return false;
}

VoiceParams AudioSystem::paramsFor(const Source& s, const Voice& v) const {
    const SourceSettings& in = s.settings;
    VoiceParams p;
    // With volume 0.8, one-shot scale 0.5, group 0.5 and master 1, p.volume is 0.4 and the gain
    // below is 0.2. Negative volumes become 0, but there is no upper limit here.
    p.volume = Mathf::IsFinite(in.volume) ? Mathf::Max(0.0f, in.volume) * v.scale : 0.0f;
    p.group = in.group;
    p.gain = p.volume * mixer_.GainFor(in.group);
    p.pitch = Mathf::IsFinite(in.pitch) && in.pitch > 0.01f ? in.pitch : 0.01f;
    // One-shots share the source's settings but must end by themselves, so the loop flag reaches
    // the main voice only.
    p.loop = v.main && in.loop;
    p.spatialBlend = Mathf::IsFinite(in.spatialBlend) ? Mathf::Clamp01(in.spatialBlend) : 0.0f;
    p.position = in.position;
    // The model needs 0 < min <= max; a zero minimum would make every sound silent.
    p.minDistance = Mathf::IsFinite(in.minDistance) && in.minDistance > 0.01f ? in.minDistance : 0.01f;
    // A maximum below the minimum is raised to it: 5 and 2 give 5 and 5, which in DistanceGain
    // means no falloff at any distance.
    p.maxDistance = Mathf::IsFinite(in.maxDistance) ? Mathf::Max(p.minDistance, in.maxDistance) : p.minDistance;
    return p;
}

VoiceId AudioSystem::startVoice(SourceId id, Source& s, const ClipPtr& clip, bool main, float scale) {
    // A loop still being made would hold up the frame: let the worker make it and start the
    // voice when it is there. Short clips are made on the spot by the backend's first read.
    if (!clip->ready() && clip->slowToMake() && !backend_->silent()) {
        // The entry keeps its own clip and scale, while volume, pitch and position are read from
        // the source when the voice starts.
        waiting_.push_back({id, clip, scale, main});
        prefetcher_.Queue({clip->render()}, true);
        return 0;
    }
    return startNow(id, s, clip, main, scale);
}

VoiceId AudioSystem::startNow(SourceId id, Source& s, const ClipPtr& clip, bool main, float scale) {
    if (static_cast<int>(voices_.size()) >= backend_->maxVoices() && !makeRoom()) return 0;
    // The rising order number is the voice's age, by which makeRoom picks the oldest.
    Voice v{id, scale, main, ++order_};
    VoiceId vid = backend_->Start(clip, paramsFor(s, v));
    // A backend may hold fewer voices than it announced; try once more after cutting one.
    if (vid == 0 && !voices_.empty() && makeRoom()) vid = backend_->Start(clip, paramsFor(s, v));
    if (vid == 0) return 0;
    // Voices already paused on this source stay paused; the new sound plays.
    voices_[vid] = v;
    return vid;
}

// Cuts the non-looping voice with the lowest order, whichever source owns it. With a looping main
// of order 3 and one-shots of order 5 and 7, the one of order 5 goes. Returns false when there is
// nothing it may cut.
bool AudioSystem::makeRoom() {
    VoiceId victim = 0;
    uint64_t oldest = UINT64_MAX;
    for (const auto& [vid, v] : voices_) {
        auto it = sources_.find(v.source);
        bool loops = v.main && it != sources_.end() && it->second.settings.loop;
        if (!loops && v.order < oldest) {
            oldest = v.order;
            victim = vid;
        }
    }
    if (victim == 0) {
        if (!warnedFull_) LogWarning("audio", "every voice is busy with a looping sound; a sound was dropped");
        // Set once and not cleared, so the log gets one line however many sounds are dropped.
        warnedFull_ = true;
        return false;
    }
    stopVoice(victim);
    return true;
}

void AudioSystem::stopVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    backend_->Stop(voice);
    auto s = sources_.find(it->second.source);
    // Only the main voice clears the id; ending a one-shot leaves the main voice alone.
    if (s != sources_.end() && s->second.main == voice) s->second.main = 0;
    voices_.erase(it);
}

void AudioSystem::pushParams(SourceId id, const Source& s) {
    for (const auto& [vid, v] : voices_)
        if (v.source == id) backend_->Update(vid, paramsFor(s, v));
}

void AudioSystem::pushAll() {
    for (const auto& [vid, v] : voices_) {
        auto s = sources_.find(v.source);
        if (s != sources_.end()) backend_->Update(vid, paramsFor(s->second, v));
    }
}

void AudioSystem::checkGroup(const std::string& group) {
    // The insert is tested last, so only unknown, non-empty names are remembered, and each is
    // logged once per system.
    if (group.empty() || mixer_.HasGroup(group) || !warnedGroups_.insert(group).second) return;
    LogWarning("audio", "no mixer group named '" + group + "'; the source plays through master");
}

}  // namespace engine
