// Must not compile: a component class derived from a registered one, without a registration
// line of its own, would otherwise be created, saved and dumped as its base.
#include "platform/core/World.h"

namespace {
class Base : public engine::Component {
    FB_COMPONENT(Base, engine::Component)
};
class Forgotten : public Base {
public:
    void Update() override {}
};
}  // namespace

void Make(engine::World& world) { world.CreateGameObject()->AddComponent<Forgotten>(); }
