/*
 * Holds what one object draws and registers with RenderSubsystem, which reads these fields afresh
 * for each gathered frame until OnDestroy withdraws the pointer.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderSubsystem.h"

namespace engine {

FB_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("materials", &MeshRenderer::materials)
        .field("sharedMaterial", &MeshRenderer::sharedMaterial)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}

// The reference points into `materials`, so growing or clearing that vector invalidates it.
Material& MeshRenderer::material() {
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

void MeshRenderer::Awake() {
    // Materials already in the list win over sharedMaterial.
    if (sharedMaterial && materials.empty()) materials.push_back(*sharedMaterial);
    render_ = world().GetSubsystem<RenderSubsystem>();
    if (render_) render_->Register(this);
}

void MeshRenderer::OnDestroy() {
    if (render_) render_->Unregister(this);
    render_ = nullptr;
}

}  // namespace engine
