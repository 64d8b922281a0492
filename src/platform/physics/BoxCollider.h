#pragma once
// A box collider: `size` along the object's local axes, scaled with the object.

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    FB_COMPONENT(BoxCollider, Collider)
public:
    static void describe(TypeBuilder<BoxCollider>& t);

    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

    ShapeDesc MakeShape(Vector3 lossyScale) const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
