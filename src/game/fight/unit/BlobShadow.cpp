#include "game/fight/unit/BlobShadow.h"

#include "platform/physics/Physics.h"

namespace game {

FB_REGISTER_COMPONENT(BlobShadow)

namespace {
// The discs, outside in: radius and share of the opacity. Stacked, they darken towards the middle.
struct Ring {
    float radius, alpha;
};
constexpr Ring kRings[] = {{1.0f, 0.12f},  {0.9f, 0.13f},  {0.8f, 0.14f},  {0.7f, 0.15f},
                           {0.6f, 0.16f}, {0.5f, 0.17f}, {0.4f, 0.18f}, {0.3f, 0.19f}};
// Lifted off the surface a little, each above the one before, so none flickers with the ground.
constexpr float kLift = 0.012f;
constexpr float kStep = 0.001f;
// The ray starts this far above the root, so a unit sunk a little into the ground still finds it.
constexpr float kRayStart = 0.3f;
}  // namespace

void BlobShadow::describe(engine::TypeBuilder<BlobShadow>& t) {
    t.field("radius", &BlobShadow::radius)
        .field("opacity", &BlobShadow::opacity)
        .field("maxHeight", &BlobShadow::maxHeight)
        .field("groundLayers", &BlobShadow::groundLayers);
}

void BlobShadow::Start() {
    for (size_t i = 0; i < std::size(kRings); ++i) {
        engine::GameObject* disc = world().CreateGameObject("Blob Shadow", &transform());
        auto* r = disc->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::MeshKind::Cylinder;
        r->castShadows = false;
        r->receiveShadows = false;
        r->material().SetFloat("_Emission", 1.0f);  // flat dark, whatever the light
        discs_.emplace_back(r);
    }
    LateUpdate();
}

void BlobShadow::LateUpdate() {
    const engine::Vector3 p = transform().position();
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(world(), p + engine::Vector3::up() * kRayStart, engine::Vector3::down(),
                                                hit, maxHeight + kRayStart, groundLayers);
    const float height = found ? engine::Mathf::Max(0.0f, p.y - hit.point.y) : maxHeight;
    // Higher up: a little smaller and much fainter.
    const float closeness = engine::Mathf::Clamp01(1.0f - height / maxHeight);
    const float size = radius * (0.6f + 0.4f * closeness);
    for (size_t i = 0; i < discs_.size(); ++i) {
        engine::MeshRenderer* r = discs_[i].get();
        if (!r) continue;
        r->SetEnabled(found && closeness > 0);
        if (!found) continue;
        const float d = 2 * size * kRings[i].radius;  // the cylinder's diameter is 1
        engine::Transform& t = r->transform();
        t.SetPosition({p.x, hit.point.y + kLift + kStep * static_cast<float>(i), p.z});
        t.SetLocalScale({d, 0.0005f, d});
        r->material().SetColor({0, 0, 0, opacity * kRings[i].alpha * closeness * closeness});
    }
}

}  // namespace game
