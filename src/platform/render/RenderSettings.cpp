/*
 * Carries the scene's sky, ambient and fog values and registers them with RenderSubsystem, which
 * reads them from the first active and enabled instance at each gather, so edits show in the next
 * gathered frame.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderSubsystem.h"

namespace engine {

FB_REGISTER_COMPONENT(RenderSettings)

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) {
    t.field("skybox", &RenderSettings::skybox)
        .field("ambientSkyColor", &RenderSettings::ambientSkyColor)
        .field("ambientGroundColor", &RenderSettings::ambientGroundColor)
        .field("ambientIntensity", &RenderSettings::ambientIntensity)
        .field("fog", &RenderSettings::fog)
        .field("fogFromSky", &RenderSettings::fogFromSky)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("fogStart", &RenderSettings::fogStart);
}

void RenderSettings::Awake() {
    render_ = world().GetSubsystem<RenderSubsystem>();
    if (render_) render_->Register(this);
}

// The subsystem holds a plain pointer, which must be withdrawn before this component goes away.
void RenderSettings::OnDestroy() {
    if (render_) render_->Unregister(this);
    render_ = nullptr;
}

}  // namespace engine
