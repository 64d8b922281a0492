#pragma once
// A sphere collider; its radius grows with the largest of the object's scale factors.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    FB_COMPONENT(SphereCollider, Collider)
public:
    static void describe(TypeBuilder<SphereCollider>& t);

    float radius() const { return radius_; }
    void SetRadius(float r);

    ShapeDesc MakeShape(Vector3 lossyScale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
