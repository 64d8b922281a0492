#pragma once
// Draws one of the built-in meshes with the object's transform. `enabled` shows and hides it.
//
// The renderer owns its materials: the first one colours the mesh (the others are kept for
// code that reads them). A renderer without any is drawn white. `sharedMaterial`, when a scene
// names one, is copied into the renderer's own first material when it wakes, so changing the
// renderer's colour later never changes the asset.

#include <vector>

#include "platform/core/World.h"
#include "platform/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
    FB_COMPONENT(MeshRenderer, Component)
public:
    MeshKind mesh = MeshKind::Box;
    std::vector<Material> materials;
    MaterialPtr sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    static void describe(TypeBuilder<MeshRenderer>& t);

    // The first material, made (white) when there is none.
    Material& material();

    void Awake() override;
    void OnDestroy() override;

private:
    class RenderSubsystem* render_ = nullptr;
};

}  // namespace engine
