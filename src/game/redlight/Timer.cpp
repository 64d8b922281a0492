#include "game/redlight/Timer.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "game/base/PrefKeys.h"
#include "game/input/UIJoystick.h"
#include "game/fight/player/PlayerCombat.h"
#include "platform/store/Prefs.h"
#include "game/redlight/PlayerMove.h"
#include "game/redlight/RedLightGreenLight.h"

namespace game {

FB_REGISTER_COMPONENT(Timer)

namespace {

// Phase N starts at the first frame with less than kStarts[N - 1] seconds left (phase 1 at the
// level's start). The final red also starts at exactly 0, so a frame that lands on 0 ends the
// level.
constexpr float kStarts[PrefKeys::kLightPhases] = {Timer::kBudget, 115, 100, 95, 80, 75, 60, 55, 40, 35, 15, 0};

bool Passed(int phase, float t) {
    if (phase == 1) return false;  // nothing to re-apply: its key was written at the start
    if (phase == PrefKeys::kLightPhases) return t <= 0.0f;
    return t < kStarts[phase - 1];
}

// The contestant whose elimination the phase makes due (0: none).
int DueContestant(int phase) {
    switch (phase) {
        case 2: return 1;
        case 4: return 2;
        case 8: return 4;
        case 10: return 5;
        default: return 0;
    }
}

// Phase keys spelt once: the schedule rewrites them every frame.
const std::string& PhaseKey(int phase) {
    static const auto keys = [] {
        std::array<std::string, PrefKeys::kLightPhases + 1> k;
        for (int n = 1; n <= PrefKeys::kLightPhases; ++n) k[n] = PrefKeys::RedGreenLight(n);
        return k;
    }();
    return keys[phase];
}

const std::string& DeathKey(int contestant) {
    static const auto keys = [] {
        std::array<std::string, PrefKeys::kContestants + 1> k;
        for (int n = 1; n <= PrefKeys::kContestants; ++n) k[n] = PrefKeys::DeathOf(n);
        return k;
    }();
    return keys[contestant];
}

}  // namespace

void Timer::describe(engine::TypeBuilder<Timer>& t) {
    t.field("TimerText", &Timer::TimerText)
        .field("StartTime", &Timer::StartTime)
        .field("startOnPlay", &Timer::startOnPlay)
        .field("stopAtRoundEnd", &Timer::stopAtRoundEnd)
        .order(kOrder);
}

std::string Timer::Format(float secondsLeft) {
    // A frame that carries the clock past 0 leaves a negative remainder; the label stops at 0.
    const float t = secondsLeft > 0.0f ? secondsLeft : 0.0f;
    const double minutes = std::floor(t / 60.0f);
    const double seconds = std::floor(std::fmod(t, 60.0f));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(seconds));
    return text;
}

int Timer::PhaseAt(float secondsLeft) {
    int phase = 1;
    for (int n = 2; n <= PrefKeys::kLightPhases; ++n)
        if (Passed(n, secondsLeft)) phase = n;
    return phase;
}

void Timer::colour(engine::Color c) {
    if (engine::Text* label = TimerText.get()) label->color = c;
}

void Timer::show() {
    if (engine::Text* label = TimerText.get()) {
        std::string text = Format(StartTime);
        if (label->text != text) label->text = std::move(text);
    }
}

void Timer::Red() {
    engine::Prefs& prefs = world().prefs();
    prefs.SetInt(PrefKeys::kRedGreen3, 3);
    prefs.SetInt(PrefKeys::kRedGreen, 2);
    prefs.SetInt(PrefKeys::kRedGreen2, 4);
    colour(engine::Color::red());
}

void Timer::Green() {
    engine::Prefs& prefs = world().prefs();
    prefs.SetInt(PrefKeys::kRedGreen2, 1);
    prefs.SetInt(PrefKeys::kRedGreen3, 1);
    prefs.SetInt(PrefKeys::kRedGreen, 1);
    colour(engine::Color::green());
}

void Timer::Start() {
    StartTime = kBudget;
    // The flags the clock reads belong to the round that starts now. Their owners clear them at
    // their own start too, but a stick starts only when its screen is first shown: a flag left
    // set by the last round would turn "PlayerDeath" to spent in this one's first frames, and no
    // knob could eliminate the player again.
    PlayerMove::playAudio = PlayerMove2::playAudio = PlayerMove3::playAudio = false;
    PlayerMove4::playAudio = PlayerMove5::playAudio = false;
    UIJoystick::playAudio = false;
    PlayerCombat::playAudio = false;
    for (int n = 1; n <= PrefKeys::kLightPhases; ++n) RedLightGreenLight::Acted(n) = false;
    engine::Prefs& prefs = world().prefs();
    prefs.SetInt(PrefKeys::kRun, 0);
    prefs.SetInt(PrefKeys::kRedGreen, 0);
    prefs.SetInt(PrefKeys::kRedGreen2, 1);
    prefs.SetInt(PrefKeys::kRedGreen3, 1);
    prefs.SetInt(PrefKeys::kDeath, 0);
    for (int n = 1; n <= PrefKeys::kContestants; ++n) prefs.SetInt(DeathKey(n), 0);
    prefs.SetInt(PrefKeys::kPlayerDeath, 0);
    prefs.SetInt(PrefKeys::kPlayer, 0);
    prefs.SetInt(PrefKeys::kRedLight, 1);
    // Behind the first screen the opening has not begun: its cue waits for PLAY.
    prefs.SetInt(PhaseKey(1), startOnPlay ? 0 : 1);
    for (int n = 2; n <= PrefKeys::kLightPhases; ++n) prefs.SetInt(PhaseKey(n), 0);
    colour(engine::Color::green());
    begun_ = !startOnPlay;
    halted_ = false;
    player_ = FindObjectOfType<PlayerCombat>();
}

// The round opens for the player: the full budget from this frame on, and the opening's cue.
// "redgreen" keeps the 1 that PLAY wrote, so the contestants set off with the player.
void Timer::begin(engine::Prefs& prefs) {
    begun_ = true;
    StartTime = kBudget;
    prefs.SetInt(PhaseKey(1), 1);
    if (!player_) player_ = FindObjectOfType<PlayerCombat>();
}

bool Timer::playerOut() {
    if (PlayerCombat::fin) return true;
    const PlayerCombat* p = player_.get();
    return p && p->dead();
}

void Timer::Update() {
    engine::Prefs& prefs = world().prefs();
    if (!begun_) {
        // PLAY writes "redgreen" = 1 in the input phase, before any update of its frame.
        if (prefs.GetInt(PrefKeys::kRedGreen) != 1) {
            show();
            spend(prefs);
            return;
        }
        begin(prefs);
    }
    if (!halted_ && stopAtRoundEnd && playerOut()) halted_ = true;
    if (halted_) {
        spend(prefs);
        return;
    }
    if (StartTime > 0.0f) StartTime -= time().deltaTime;
    show();
    schedule(prefs);
    spend(prefs);
}

void Timer::schedule(engine::Prefs& prefs) {
    const float t = StartTime;
    for (int n = 2; n <= PrefKeys::kLightPhases; ++n) {
        if (!Passed(n, t)) continue;
        if (n % 2 == 0)
            Red();
        else
            Green();
        if (n == PrefKeys::kLightPhases) {
            prefs.SetInt(DeathKey(3), 3);
            prefs.SetInt(PhaseKey(n), n);
            if (!PlayerCombat::fin) {
                prefs.SetInt(PrefKeys::kDeath, 3);
                prefs.SetInt(PrefKeys::kPlayer, 3);
            }
            continue;
        }
        if (int c = DueContestant(n)) {
            prefs.SetInt(PrefKeys::kDeath, c);
            prefs.SetInt(DeathKey(c), c);
        }
        prefs.SetInt(PhaseKey(n), n);
    }
}

void Timer::spend(engine::Prefs& prefs) {
    const bool contestants[PrefKeys::kContestants] = {PlayerMove::playAudio, PlayerMove2::playAudio, PlayerMove3::playAudio,
                                                      PlayerMove4::playAudio, PlayerMove5::playAudio};
    for (int n = 1; n <= PrefKeys::kContestants; ++n)
        if (contestants[n - 1]) prefs.SetInt(DeathKey(n), PrefKeys::kSpent);
    if (UIJoystick::playAudio) prefs.SetInt(PrefKeys::kPlayerDeath, PrefKeys::kSpent);
    if (PlayerCombat::playAudio) {
        prefs.SetInt(PrefKeys::kPlayer, PrefKeys::kSpent);
        prefs.SetInt(PrefKeys::kDeath, PrefKeys::kSpent);
    }
    for (int n = 1; n <= PrefKeys::kLightPhases; ++n)
        if (RedLightGreenLight::Acted(n)) prefs.SetInt(PhaseKey(n), PrefKeys::kSpent);
}

}  // namespace game
