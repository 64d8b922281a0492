#pragma once
// A small plate over the head of every enemy in the fight: its name and a bar of its hit
// points, so a player facing a group sees who is who and who is nearly down. It sits on a
// full-screen element of the HUD and places one copy of `plateTemplate` per living, active
// enemy on screen each frame (plates are made once and reused); an enemy leaves its plate when
// it dies. The template's children "Name" (Text) and "Fill" (Image, filled horizontally) are
// what is updated.

#include <vector>

#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

class EnemyNameplates : public engine::Component {
    FB_COMPONENT(EnemyNameplates, engine::Component)
public:
    engine::PrefabRef plateTemplate;
    float heightAboveHead = 0.45f;  // world units above the top of the body
    // Canvas units at the top of the screen that plates stay below (the HUD's health bars);
    // a plate pushed up there by the ones below it comes down to this line instead.
    float topClearance = 0.0f;
    int shown = 0;                  // plates on screen after the last frame (for dumps)

    void LateUpdate() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<EnemyNameplates>& t);

private:
    struct Plate {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Text> name;
        engine::Ref<engine::Image> fill;
    };
    Plate* plate(size_t index);
    void hideFrom(size_t index);
    void spreadOut(size_t count, float ceiling);

    std::vector<Plate> plates_;
    std::vector<engine::Vector2> placed_;  // canvas positions of this frame's plates
    std::vector<size_t> order_;
    std::vector<size_t> beside_;  // plates placed before the one being placed, beside it in X
    // What the last spreading started from (the plates' own screen places) and its ceiling.
    std::vector<engine::Vector2> spreadFrom_;
    size_t spreadCount_ = 0;
    float spreadCeiling_ = 0.0f;
};

}  // namespace game
