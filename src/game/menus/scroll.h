#pragma once
// The snapping list of character cards. On the list's content object, whose children are the
// items, positioned by a scroll bar (value 0 to 1). While the finger is down the list follows
// the bar and the value is remembered; once it is up the bar glides, a tenth of the remaining
// way per frame, to the snap position whose window holds the remembered value, and that item
// grows to full size while the others shrink to 0.6.
//
// n items have the snap positions i / (n - 1) and windows of half-width 1 / (2 (n - 1)), open at
// both ends: a value exactly on a border is in no window. A list of fewer than two items has no
// snap positions: it neither snaps nor scales.

#include <vector>

#include "platform/core/World.h"

namespace game {

class scroll : public engine::Component {
    FB_COMPONENT(scroll, engine::Component)
public:
    static constexpr float kGlide = 0.1f;
    static constexpr float kSmallScale = 0.6f;

    engine::Ref<engine::GameObject> scrollbar;

    // The item whose window holds `value` among n items, or -1 (no window, or n < 2).
    static int WindowOf(float value, int n);

    // Shows item `index` at the centre at once (the list opens on the equipped fighter); with
    // `centreOnEquipped` set this happens when the list starts.
    void CenterOn(int index);
    bool centreOnEquipped = false;

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<scroll>& t);

private:
    float scrollPos = 0;
    std::vector<float> pos;
};

}  // namespace game
