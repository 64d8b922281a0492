/*
 * Forwards a component's questions and requests to its game object and that object's world, and
 * turns the enabled switch into activation callbacks. The owner pointer is set when the object
 * adopts the component, after construction, so the forwarding accessors must not be used in a
 * constructor.
 */
#include "platform/core/World.h"

namespace engine {

FB_REGISTER_COMPONENT(Component)

void Component::describe(TypeBuilder<Component>& t) {
    t.property<bool>("enabled", &Component::enabled, &Component::SetEnabled);
}

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
Time& Component::time() const { return gameObject_->world().time; }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    // Setting the current value again returns here, so callbacks are not repeated.
    if (on == enabled_) return;
    enabled_ = on;
    // The flag is already stored, so a switch made on an inactive or unwoken object still counts
    // later in isActiveAndEnabled, though no callback runs now.
    if (!gameObject_ || !gameObject_->woken() || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (on)
        world().activateComponent(*this);
    else
        world().deactivateComponent(*this, false);
}

void Component::SendMessage(std::string_view op, const OpArg& arg) const { gameObject_->SendMessage(op, arg); }

void Component::Destroy(Object* target, float delaySeconds) const { world().Destroy(target, delaySeconds); }
void Component::Destroy(const Ref<GameObject>& target, float delaySeconds) const {
    if (GameObject* g = target.get()) world().Destroy(g, delaySeconds);
}

namespace detail {
[[noreturn]] void DeadReference(const char* what) {
    std::fprintf(stderr, "fatal: use of an empty or destroyed reference (%s)\n", what);
    std::abort();
}
}  // namespace detail

}  // namespace engine
