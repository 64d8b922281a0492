#pragma once
// Leads the game camera in the player's facing: shifts the follow camera's AdditionalOffset
// along the stage so that the view shows more of the street ahead of the player than behind,
// and eases it across when the player turns round; it also makes up for the follow's trail
// behind a moving player. It sits beside CameraFollow on the camera rig and runs before it each
// frame; it changes no rule of the follow itself.

#include "platform/core/World.h"

namespace game {

class CameraLead : public engine::Component {
    FB_COMPONENT(CameraLead, engine::Component)
public:
    float lead = 1.2f;       // metres ahead of the player, along the stage
    float turnRate = 3.0f;   // fraction per second of the way to the new lead

    void Update() override;

    static void describe(engine::TypeBuilder<CameraLead>& t);
};

}  // namespace game
