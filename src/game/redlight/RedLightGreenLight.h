#pragma once
// The light indicator of a red-light level: the red and green lamps and the light sounds. It
// acts once per phase of the clock's schedule: it reads each phase key, and a key that holds its
// own phase number means the phase has just begun. After acting it raises the phase's flag, and
// from the next frame on the clock keeps that key at the spent value.
//
// It runs right after the clock in every frame (execution order), so it sees each phase number
// in exactly one frame.
//
// `GreenMusic` (optional, a looping source) is the light told by ear: it plays from each green's
// start and is cut off when a red begins, so a player who only listens knows the light. The
// long green has its own chant instead. Both fall silent once the clock stands at the round's end.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace game {

class RedLightGreenLight : public engine::Component {
    FB_COMPONENT(RedLightGreenLight, engine::Component)
public:
    engine::Ref<engine::GameObject> RedLight;
    engine::Ref<engine::GameObject> GreenLight;
    engine::ClipPtr Red;
    engine::ClipPtr Green;
    engine::Ref<engine::AudioSource> GreenLarge;  // the long green's chant, with its own clip
    engine::Ref<engine::AudioSource> GreenMusic;  // the green tune, looping while the light is green

    // Flag N: the indicator has acted on phase N.
    static bool playAudio1, playAudio2, playAudio3, playAudio4, playAudio5, playAudio6;
    static bool playAudio7, playAudio8, playAudio9, playAudio10, playAudio11, playAudio12;
    // Flag `phase` (1 to 12).
    static bool& Acted(int phase);

    void red();
    void green();
    void greenlarge();

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<RedLightGreenLight>& t);

private:
    void lamps(bool redOn);
    void oneShot(const engine::ClipPtr& clip);
    void tune(bool on);

    engine::Ref<engine::AudioSource> source_;
    engine::Ref<class Timer> clock_;
    bool reportedNoSource_ = false;
    bool silenced_ = false;
};

}  // namespace game
