#include "game/redlight/RedLightStick.h"

#include "game/base/PrefKeys.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/input/UIJoystick.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(RedLightStick)

namespace {
constexpr int kRed = 3;  // "redgreen3" on red
}  // namespace

void RedLightStick::describe(engine::TypeBuilder<RedLightStick>& t) { t.op("Death", &RedLightStick::Death); }

void RedLightStick::Update() {
    const std::vector<UIJoystick*> sticks = FindObjectsOfType<UIJoystick>();
    // One check per frame once the red has lasted the grace time: the same rule as a check
    // scheduled for every red frame, without a pile of pending calls.
    if (world().prefs().GetInt(PrefKeys::kRedGreen3) != kRed) {
        redSince_ = -1.0f;
    } else {
        const float now = time().time;
        if (redSince_ < 0.0f) redSince_ = now;
        if (now >= redSince_ + kRedGrace) Death();
    }
    if (PlayerCombat::finStop)
        for (UIJoystick* stick : sticks)
            if (stick->knobAway()) stick->stopSteering();
}

void RedLightStick::Death() {
    for (UIJoystick* stick : FindObjectsOfType<UIJoystick>()) check(*stick);
}

void RedLightStick::check(UIJoystick& stick) {
    const engine::Prefs& prefs = world().prefs();
    if (!stick.knobAway() || prefs.GetInt(PrefKeys::kRedGreen3) != kRed) return;
    stick.letGo();
    if (prefs.GetInt(PrefKeys::kPlayerDeath) != 0 || PlayerCombat::fin) return;
    PlayerCombat* player = FindObjectOfType<PlayerCombat>();
    if (!player || player->dead()) return;
    if (auto* source = stick.GetComponent<engine::AudioSource>(); source && stick.Shot) source->PlayOneShot(stick.Shot);
    player->DeathPlayer();
    UIJoystick::playAudio = true;
}

}  // namespace game
