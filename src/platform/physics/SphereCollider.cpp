/*
 * Turns a radius and centre into a sphere shape scaled with its object.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace engine {

FB_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.property<float>("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

ShapeDesc SphereCollider::MakeShape(Vector3 scale) const {
    // Scale (1, -3, 2) gives 3, so radius 0.5 becomes 1.5 and mirroring does not flip its sign.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return ShapeDesc::Sphere(radius_ * s, Vector3::Scale(center(), scale));
}

}  // namespace engine
