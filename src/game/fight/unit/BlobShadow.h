#pragma once
// A soft round shadow on the ground under a fighting unit, beside the sun's: it shows where the
// unit will land, so the lane is easy to judge in the air. Put on the unit's root; at start it
// makes a few flat, dark, see-through discs (wide and faint outside, smaller and darker inside)
// under the root, and every frame lays them on the surface below the unit, smaller and fainter
// the higher the unit is. Over nothing within `maxHeight` the shadow is hidden.

#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace game {

class BlobShadow : public engine::Component {
    FB_COMPONENT(BlobShadow, engine::Component)
public:
    float radius = 0.45f;      // on the ground, standing
    float opacity = 0.45f;     // at the centre, standing
    float maxHeight = 4.0f;    // above this the shadow is gone
    engine::LayerMask groundLayers;  // what the shadow falls on

    void Start() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<BlobShadow>& t);

private:
    std::vector<engine::Ref<engine::MeshRenderer>> discs_;
};

}  // namespace game
