#pragma once
// A spinning marker whose colour follows the light: green while "redgreen2" says green (1), red
// while it says red (4). A marker without a renderer is reported once and only spins.

#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace game {

class Rotate : public engine::Component {
    FB_COMPONENT(Rotate, engine::Component)
public:
    engine::Ref<engine::GameObject> humanRenderMesh;
    engine::Ref<engine::MeshRenderer> ren;

    static constexpr float kDegreesPerSecond = 100.0f;

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<Rotate>& t);

private:
    void paint(engine::Color c);

    bool reportedNoRenderer_ = false;
    engine::Ref<class Timer> clock_;
};

}  // namespace game
