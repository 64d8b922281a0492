/*
 * Polls the stored light state each frame and turns the doll towards one of two fixed world yaws,
 * so a change of light takes effect at the next Update without any call to this component.
 */
#include "game/redlight/DollRotate.h"

#include "game/base/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(DollRotate)

namespace {
constexpr int kRed = 3;
constexpr int kGreen = 1;
}  // namespace

void DollRotate::describe(engine::TypeBuilder<DollRotate>& t) {
    t.field("speed1", &DollRotate::speed1).field("speed2", &DollRotate::speed2);
}

void DollRotate::Update() {
    const engine::Prefs& prefs = world().prefs();
    engine::Transform& self = transform();
    const float dt = time().deltaTime;
    // RotateTowards stops at the goal, so a long frame cannot overshoot. At 200 degrees per
    // second, the half turn between the facings takes 0.9 seconds.
    if (prefs.GetInt(PrefKeys::kRedGreen3) == kRed)
        self.SetRotation(engine::Quaternion::RotateTowards(self.rotation(), engine::Quaternion::Euler(0, kWatchingYaw, 0), speed1 * dt));
    if (prefs.GetInt(PrefKeys::kRedGreen3) == kGreen)
        self.SetRotation(engine::Quaternion::RotateTowards(self.rotation(), engine::Quaternion::Euler(0, kAwayYaw, 0), speed2 * dt));
}

}  // namespace game
