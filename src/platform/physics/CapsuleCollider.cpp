/*
 * Supplies the capsule shape for a collider. The setters store a value and then call ShapeChanged,
 * which rebuilds the shape through MakeShape if the collider is registered.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {

FB_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .property<float>("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // MakeShape uses the direction as a vector index, so a bad value must never be stored.
    if (axis < 0 || axis > 2) {
        LogWarningf("physics", "CapsuleCollider on %s: direction %d is not 0, 1 or 2 (X, Y, Z); unchanged",
                    gameObject().name.c_str(), axis);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::MakeShape(Vector3 scale) const {
    Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    float along = s[direction_];
    // The modulo picks the two axes other than the direction. With direction 1, radius 0.5, height
    // 2 and scale (2, 3, 1), across is max(1, 2) = 2, giving radius 1 and height 6.
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    return ShapeDesc::Capsule(radius_ * across, height_ * along, Vector3::Scale(center(), scale), direction_);
}

}  // namespace engine
