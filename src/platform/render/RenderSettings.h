#pragma once
// The scene's look: its sky material, ambient light and fog. One per scene; without one the
// scene gets these defaults and a daytime sky.
//
// Game code changes the sky through RenderSubsystem::SetSkybox (which writes `skybox` here when
// the scene has this component) and turns it through the material's "_Rotation".

#include "platform/core/World.h"
#include "platform/render/Material.h"

namespace engine {

class RenderSettings : public Component {
    FB_COMPONENT(RenderSettings, Component)
public:
    MaterialPtr skybox;  // null: the default daytime sky
    Color ambientSkyColor{0.55f, 0.62f, 0.75f, 1.0f};
    Color ambientGroundColor{0.35f, 0.31f, 0.28f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = true;
    bool fogFromSky = true;  // fog takes the sky's horizon colour
    Color fogColor{0.75f, 0.82f, 0.9f, 1.0f};
    float fogDensity = 0.012f;
    float fogStart = 8.0f;

    static void describe(TypeBuilder<RenderSettings>& t);

    void Awake() override;
    void OnDestroy() override;

private:
    class RenderSubsystem* render_ = nullptr;
};

}  // namespace engine
