#include "game/menus/SkyBox.h"

#include <cmath>

#include "platform/render/RenderSubsystem.h"

namespace game {

FB_REGISTER_COMPONENT(SkyBox)

void SkyBox::describe(engine::TypeBuilder<SkyBox>& t) { t.field("skyboxxspeedX", &SkyBox::skyboxxspeedX); }

void SkyBox::Update() {
    auto* render = world().GetSubsystem<engine::RenderSubsystem>();
    if (!render) return;
    engine::MaterialPtr sky = render->skybox();
    if (!sky) return;
    // Wrapped in double precision: a raw product grows until float steps are visible jumps.
    double angle = std::fmod(static_cast<double>(time().time) * skyboxxspeedX, 360.0);
    if (angle < 0) angle += 360.0;
    sky->SetFloat("_Rotation", static_cast<float>(angle));
}

}  // namespace game
