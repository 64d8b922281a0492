#pragma once
// A directional light (the sun): it shines along its object's +Z. The first active, enabled
// light of the scene lights the frame and casts its shadows.

#include "platform/core/World.h"

namespace engine {
enum class LightShadows { None, Soft };
}  // namespace engine
FB_ENUM_NAMES(engine::LightShadows, {"None", 0}, {"Soft", 1})

namespace engine {

class Light : public Component {
    FB_COMPONENT(Light, Component)
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;  // 0: shadows invisible, 1: only ambient light in shadow
    float shadowDistance = 40.0f;  // how far from the camera shadows are drawn

    static void describe(TypeBuilder<Light>& t);

    void Awake() override;
    void OnDestroy() override;

private:
    class RenderSubsystem* render_ = nullptr;
};

}  // namespace engine
