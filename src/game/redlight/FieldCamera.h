#pragma once
// The camera of a red-light field: it rides behind and above the player and looks down the
// field, so the doll, the lamps and the finish stay in view while the player runs towards them.
// The field runs along world -Z from the start line to the doll.
//
// It keeps the race in the picture too: the `rivals` contestants still running nearest to the
// player pull the camera towards them sideways and, when they trail the player, back (by at most
// `maxPullBack`), so a rival at the player's shoulder or a few metres behind stays on screen.
// Once the player is shot the camera closes in on it (`lingerShare` of its distance) and stays.

#include <vector>

#include "platform/core/World.h"

namespace game {

class Contestant;
class PlayerCombat;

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
    int rivals = 0;                         // nearest running contestants kept in the picture
    float rivalReach = 12.0f;               // metres; rivals farther from the player are let go
    float maxPullBack = 5.0f;               // metres the camera backs off for a trailing rival
    float lingerShare = 0.55f;              // of height and distance, once the player is shot

    void Start() override;
    void LateUpdate() override;

    // The framed point of the race: the player's position with the pull of its nearest rivals
    // (x: their mean with the player; z: the rearmost of them, within maxPullBack).
    engine::Vector3 framed(engine::Vector3 player) const;

    static void describe(engine::TypeBuilder<FieldCamera>& t);

private:
    void findTarget();
    engine::Vector3 goal(engine::Vector3 player) const;
    engine::Vector3 lookPoint(engine::Vector3 player) const;
    bool playerShot();
    float startZ_ = 0;
    std::vector<engine::Ref<Contestant>> field_;
    engine::Ref<PlayerCombat> player_;
};

}  // namespace game
