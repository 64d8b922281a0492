/*
 * Folds the enabled groups on an object and its ancestors into one answer, walking up to the root
 * on each call with nothing cached. Alphas multiply and flags are and-ed, so an object with no
 * group gets 1 and true.
 */
#include "platform/ui/CanvasGroup.h"

namespace engine {

FB_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace {
// The walk begins at the object itself, so a group affects its own object as well as those below.
template <class F>
void ForEachGroupAbove(const GameObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled()) f(*g);
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    // Each factor is clamped first: 0.5 under 0.4 gives 0.2, while an alpha of 1.5 counts as 1 and
    // cannot cancel a fade above it.
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool on = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool on = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
