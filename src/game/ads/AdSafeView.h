#pragma once
// Keeps the 3D view clear of the banner ads: where the touch controls step up to clear a banner
// (AdSafeArea with dodge: a 4:3 screen, portrait), the camera on this object shifts its image up
// as far (a lens shift, the camera itself does not move), so the fight keeps its place among the
// controls, above the banner. The shift eases in and out over a few tenths of a second of real
// time when a banner comes or goes.
//
// On the game camera's Main Camera (assets/templates/GameCamera.json).

#include "platform/core/World.h"

namespace game {

class AdSafeView : public engine::Component {
    FB_COMPONENT(AdSafeView, engine::Component)
public:
    float easeSeconds = 0.3f;

    void Start() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<AdSafeView>& t);

private:
    float target() const;
};

}  // namespace game
