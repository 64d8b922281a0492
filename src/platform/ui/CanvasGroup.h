#pragma once
// Settings shared by a whole subtree of UI: screens fade with its alpha and stop taking touches
// with its flags. Groups nest: alphas multiply, and a false flag anywhere above wins.
//
//   alpha           multiplies the alpha of every graphic below (0..1)
//   interactable    false: buttons, sliders, ... below ignore touches and show disabled
//   blocksRaycasts  false: graphics below are not touch targets, touches pass through them

#include "platform/core/World.h"

namespace engine {

class CanvasGroup : public Component {
    FB_COMPONENT(CanvasGroup, Component)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void describe(TypeBuilder<CanvasGroup>& t);

    // The product of the alphas of the enabled groups at and above `object`.
    static float AlphaAt(const GameObject& object);
    // False when an enabled group at or above `object` is not interactable.
    static bool InteractableAt(const GameObject& object);
    // False when an enabled group at or above `object` does not block raycasts.
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
