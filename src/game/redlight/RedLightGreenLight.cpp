/*
 * Turns the phase keys in the prefs into lamps and sound. Update compares each key with its own
 * phase number, and a match runs red(), green() or greenlarge() and then raises that phase's flag
 * through Acted(). Those three share lamps() and tune(), so a change of light sets the lamps and
 * starts or cuts the tune in one go. Separately, the first frame in which the clock is halted
 * silences both the tune and the chant.
 */
#include "game/redlight/RedLightGreenLight.h"

#include <array>

#include "game/base/PrefKeys.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "game/redlight/Timer.h"

namespace game {

FB_REGISTER_COMPONENT(RedLightGreenLight)

FB_CLASS_WIDE(RedLightGreenLight::playAudio1, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio2, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio3, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio4, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio5, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio6, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio7, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio8, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio9, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio10, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio11, bool)
FB_CLASS_WIDE(RedLightGreenLight::playAudio12, bool)

bool& RedLightGreenLight::Acted(int phase) {
    static bool* const flags[PrefKeys::kLightPhases] = {&playAudio1, &playAudio2, &playAudio3,  &playAudio4,
                                                         &playAudio5, &playAudio6, &playAudio7,  &playAudio8,
                                                         &playAudio9, &playAudio10, &playAudio11, &playAudio12};
    // Phases count from 1 and the array from 0, so phase 12 is slot 11; there is no range check,
    // and the caller must pass 1 to 12.
    return *flags[phase - 1];
}

void RedLightGreenLight::describe(engine::TypeBuilder<RedLightGreenLight>& t) {
    t.field("RedLight", &RedLightGreenLight::RedLight)
        .field("GreenLight", &RedLightGreenLight::GreenLight)
        .field("Red", &RedLightGreenLight::Red)
        .field("Green", &RedLightGreenLight::Green)
        .field("GreenLarge", &RedLightGreenLight::GreenLarge)
        .field("GreenMusic", &RedLightGreenLight::GreenMusic)
        .op("red", &RedLightGreenLight::red)
        .op("green", &RedLightGreenLight::green)
        .op("greenlarge", &RedLightGreenLight::greenlarge)
        .order(Timer::kOrder + 1);
}

void RedLightGreenLight::lamps(bool redOn) {
    if (engine::GameObject* r = RedLight.get()) r->SetActive(redOn);
    if (engine::GameObject* g = GreenLight.get()) g->SetActive(!redOn);
}

void RedLightGreenLight::oneShot(const engine::ClipPtr& clip) {
    // Looked up on the first cue and kept; while none is found, the lookup is repeated at each cue
    // but logged once.
    if (!source_) source_ = GetComponent<engine::AudioSource>();
    engine::AudioSource* source = source_.get();
    if (!source) {
        if (!reportedNoSource_) engine::Log("RedLightGreenLight: no AudioSource on " + name() + "; the light cues stay silent");
        reportedNoSource_ = true;
        return;
    }
    if (clip) source->PlayOneShot(clip);
}

// Each green starts the tune from its beginning; a red cuts it off mid-phrase.
void RedLightGreenLight::tune(bool on) {
    engine::AudioSource* music = GreenMusic.get();
    if (!music) return;
    if (on)
        music->Play();
    else if (music->isPlaying())
        music->Stop();
}

void RedLightGreenLight::red() {
    lamps(true);
    tune(false);
    oneShot(Red);
}

void RedLightGreenLight::green() {
    lamps(false);
    tune(true);
    oneShot(Green);
}

void RedLightGreenLight::greenlarge() {
    lamps(false);
    // The chant takes the place of both the tune and the one-shot cue, so the tune, which may
    // still be playing, has to stop first.
    tune(false);
    if (engine::AudioSource* chant = GreenLarge.get()) chant->Play();
}

void RedLightGreenLight::Start() {
    // The flags are static and outlast this object, so those raised in an earlier run are lowered
    // before the new one.
    for (int n = 1; n <= PrefKeys::kLightPhases; ++n) Acted(n) = false;
    lamps(false);
    clock_ = FindObjectOfType<Timer>();
    silenced_ = false;
}

void RedLightGreenLight::Update() {
    // Built once and indexed by phase number; slot 0 stays empty and the loop below starts at 1.
    static const auto keys = [] {
        std::array<std::string, PrefKeys::kLightPhases + 1> k;
        for (int n = 1; n <= PrefKeys::kLightPhases; ++n) k[n] = PrefKeys::RedGreenLight(n);
        return k;
    }();
    // silenced_ makes this happen once per run, not in every frame the clock stands halted.
    if (const Timer* clock = clock_.get(); clock && clock->halted() && !silenced_) {
        silenced_ = true;
        tune(false);
        if (engine::AudioSource* chant = GreenLarge.get()) chant->Stop();
    }
    const engine::Prefs& prefs = world().prefs();
    for (int n = 1; n <= PrefKeys::kLightPhases; ++n) {
        if (prefs.GetInt(keys[n]) != n) continue;
        // Phase 11 is odd too, so it must be tested before the parity rule. Of the rest, odd
        // phases are green and even ones red: 4 calls red(), 5 calls green().
        if (n == 11)
            greenlarge();
        else if (n % 2 == 1)
            green();
        else
            red();
        Acted(n) = true;
        // The last phase is even and has just run red(), which stops the tune but not the chant
        // begun in phase 11.
        if (n == PrefKeys::kLightPhases)
            if (engine::AudioSource* chant = GreenLarge.get()) chant->Stop();
    }
}

}  // namespace game
