#pragma once
// The doll at the end of the field: it turns to watch the field (yaw 90) while "redgreen3" says
// red (3) and turns away (yaw -90) while it says green (1); any other value leaves it as it is.

#include "platform/core/World.h"

namespace game {

class DollRotate : public engine::Component {
    FB_COMPONENT(DollRotate, engine::Component)
public:
    float speed1 = 200.0f;  // degrees per second towards the watching facing
    float speed2 = 200.0f;  // degrees per second towards the turned-away facing

    static constexpr float kWatchingYaw = 90.0f;
    static constexpr float kAwayYaw = -90.0f;

    void Update() override;

    static void describe(engine::TypeBuilder<DollRotate>& t);
};

}  // namespace game
