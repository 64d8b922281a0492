#include "frame/TimeToLive.h"

namespace game {

FB_REGISTER_COMPONENT(TimeToLive)

void TimeToLive::describe(engine::TypeBuilder<TimeToLive>& t) { t.field("LifeTime", &TimeToLive::LifeTime); }

void TimeToLive::Start() {
    // A zero or negative lifetime still waits for the end of this frame.
    Destroy(&gameObject(), LifeTime);
}

}  // namespace game
