#include "game/base/TimeToLive.h"

namespace game {

FB_REGISTER_COMPONENT(TimeToLive)

void TimeToLive::describe(engine::TypeBuilder<TimeToLive>& t) {
    t.field("LifeTime", &TimeToLive::LifeTime).op("DestroyGO", &TimeToLive::DestroyGO);
}

void TimeToLive::Start() {
    // A zero or negative lifetime still waits for the end of this frame. The removal is the
    // engine's own delayed destroy; DestroyGO does the same at once for callers by name.
    Destroy(&gameObject(), LifeTime);
}

void TimeToLive::DestroyGO() { Destroy(&gameObject()); }

}  // namespace game
