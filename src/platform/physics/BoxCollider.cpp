/*
 * Supplies the box shape for a collider and passes size changes on through ShapeChanged.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace engine {

FB_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.property<Vector3>("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

ShapeDesc BoxCollider::MakeShape(Vector3 scale) const {
    // Size (2, 2, 2) at scale (-1, 1, 3) gives half extents (-1, 1, 3), made positive below; the
    // centre keeps the sign and is mirrored.
    Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
    // A mirrored object (negative scale) has the same box.
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    return ShapeDesc::Box(half, Vector3::Scale(center(), scale));
}

}  // namespace engine
