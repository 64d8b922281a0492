/*
 * Exposes the light's settings by name and keeps it registered with the world's RenderSubsystem
 * from Awake to OnDestroy.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSubsystem.h"

namespace engine {

FB_REGISTER_COMPONENT(Light)

void Light::describe(TypeBuilder<Light>& t) {
    t.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("shadowDistance", &Light::shadowDistance);
}

void Light::Awake() {
    render_ = world().GetSubsystem<RenderSubsystem>();
    // Without a RenderSubsystem render_ stays null, and OnDestroy has nothing to unregister.
    if (render_) render_->Register(this);
}

void Light::OnDestroy() {
    if (render_) render_->Unregister(this);
    render_ = nullptr;
}

}  // namespace engine
