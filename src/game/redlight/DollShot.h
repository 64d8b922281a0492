#pragma once
// The doll's shot, seen and felt. Whenever a contestant is shot, or the player is (moving on
// red, or still on the field at time-out), a muzzle flash lights at the doll's side, a tracer
// streaks from there to the victim's chest for an instant, and the screen flashes red: softly
// for a rival, hard for the player. The sounds of the shots belong to their victims.
//
// It only watches: the contestants' eliminated state and the player's death, once per frame,
// after they have updated.

#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace game {

class Contestant;
class PlayerCombat;

class DollShot : public engine::Component {
    FB_COMPONENT(DollShot, engine::Component)
public:
    static constexpr int kOrder = 120;  // after the contestants and the player

    engine::Ref<engine::Transform> muzzle;       // where the shot leaves the doll's side
    engine::Ref<engine::GameObject> flash;       // the muzzle flash, lit for `flashTime`
    engine::Ref<engine::GameObject> tracer;      // a unit box stretched along its z to the victim
    engine::Ref<engine::Image> screenFlash;      // a full-screen red, faded out over `fadeTime`
    float flashTime = 0.09f;
    float tracerTime = 0.14f;
    float tracerWidth = 0.12f;
    float fadeTime = 0.7f;
    float rivalFlash = 0.28f;   // opacity of the red for a rival's shot
    float playerFlash = 0.65f;  // and for the player's
    float chest = 1.2f;         // height of the aim above the victim's feet

    // Shots fired so far this round (rivals and the player).
    int shots() const { return shots_; }
    // Aims the flash and the tracer at `victim` (a position on the ground) now.
    void Fire(engine::Vector3 victim, bool player);

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<DollShot>& t);

private:
    struct Watched {
        engine::Ref<Contestant> contestant;
        bool shot = false;
    };
    std::vector<Watched> field_;
    engine::Ref<PlayerCombat> player_;
    bool playerShot_ = false;
    int shots_ = 0;
    float firedAt_ = -100.0f;
    float flashPeak_ = 0;
};

}  // namespace game
