#pragma once
// The camera of a red-light field: it rides behind and above the player and looks down the
// field, so the doll, the lamps and the finish stay in view while the player runs towards them.
// The field runs along world -Z from the start line to the doll.

#include "platform/core/World.h"

namespace game {

class FieldCamera : public engine::Component {
    FB_COMPONENT(FieldCamera, engine::Component)
public:
    engine::Ref<engine::Transform> target;  // the player; found by its tag when empty
    float height = 6.5f;                    // above the player's feet
    float behind = 9.0f;                    // towards +Z from the player
    float sideFollow = 0.6f;                // share of the player's sideways offset the camera takes
    float lookAhead = 18.0f;                // the point looked at, down the field from the player
    float lookHeight = 1.0f;
    // The point looked at rises by `climb` over the first `course` metres the player runs, so
    // the doll and the lamps stay below the clock as they loom nearer.
    float climb = 0.0f;
    float course = 44.0f;
    float damp = 4.0f;                      // per second

    void Start() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<FieldCamera>& t);

private:
    void findTarget();
    engine::Vector3 goal(engine::Vector3 player) const;
    engine::Vector3 lookPoint(engine::Vector3 player) const;
    float startZ_ = 0;
};

}  // namespace game
