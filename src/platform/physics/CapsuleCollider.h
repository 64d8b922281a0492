#pragma once
// A capsule collider: `height` end to end (caps included) along the local axis `direction`
// (0 = X, 1 = Y, 2 = Z), `radius` around it. The height scales with the object's scale along
// that axis, the radius with the larger of the other two. A height below twice the radius
// makes it a sphere.

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    FB_COMPONENT(CapsuleCollider, Collider)
public:
    static void describe(TypeBuilder<CapsuleCollider>& t);

    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    // Out-of-range values are logged and ignored.
    void SetDirection(int axis);

    ShapeDesc MakeShape(Vector3 lossyScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
