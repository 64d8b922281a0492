/*
 * Snaps a list to one item and scales the items to match. Update has two stages: it first either
 * records the bar's value while the pointer is held or eases the bar towards a snap position, then
 * eases the item scales. Both stages choose the item by passing scrollPos to WindowOf, not the
 * moving bar value, so the choice stays fixed during a glide. CenterOn skips the easing and sets
 * bar, scrollPos and scales directly.
 */
#include "game/menus/scroll.h"

#include "platform/input/Input.h"
#include "game/shop/Roster.h"
#include "platform/ui/Scrollbar.h"

namespace game {

FB_REGISTER_COMPONENT(scroll)

void scroll::describe(engine::TypeBuilder<scroll>& t) {
    t.field("scrollbar", &scroll::scrollbar)
        .field("centreOnEquipped", &scroll::centreOnEquipped)
        .op("CenterOn", &scroll::CenterOn);
}

void scroll::Start() {
    if (centreOnEquipped) CenterOn(Roster::Equipped(world().prefs()));
}

void scroll::CenterOn(int index) {
    const int n = static_cast<int>(transform().childCount());
    engine::GameObject* barObject = scrollbar.get();
    engine::Scrollbar* bar = barObject ? barObject->GetComponent<engine::Scrollbar>() : nullptr;
    if (n < 2 || !bar || index < 0 || index >= n) return;
    // Both the bar and the remembered value: the glide after a release starts from here.
    scrollPos = static_cast<float>(index) / static_cast<float>(n - 1);
    // Setting the bar alone would not last: the next Update would glide it back to the item of the
    // old scrollPos.
    bar->SetValue(scrollPos);
    for (int i = 0; i < n; ++i) {
        engine::Transform* item = transform().GetChild(i);
        const float s = i == index ? 1.0f : kSmallScale;
        item->SetLocalScale({s, s, 0});
    }
}

// With five items d is 0.25, so 0.3 falls in item 1's window from 0.125 to 0.375, while exactly
// 0.125 gives -1. The first and last windows reach past 0 and 1, so both ends of the bar belong to
// an item.
int scroll::WindowOf(float value, int n) {
    if (n < 2) return -1;
    const float d = 1.0f / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) {
        const float p = d * static_cast<float>(i);
        if (value > p - d / 2 && value < p + d / 2) return i;
    }
    return -1;
}

void scroll::Update() {
    engine::Transform& content = transform();
    const int n = static_cast<int>(content.childCount());
    engine::GameObject* barObject = scrollbar.get();
    engine::Scrollbar* bar = barObject ? barObject->GetComponent<engine::Scrollbar>() : nullptr;
    // One item (or none) has no second position to measure the list by.
    if (n < 2 || !bar) return;

    const float d = 1.0f / static_cast<float>(n - 1);
    // Rebuilt each frame, so the snap positions follow the current child count when items are
    // added or removed.
    pos.assign(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) pos[static_cast<size_t>(i)] = d * static_cast<float>(i);

    auto* input = world().GetSubsystem<engine::Input>();
    if (input && input->primaryPointerHeld()) {
        scrollPos = bar->value();
    } else if (const int centred = WindowOf(scrollPos, n); centred >= 0) {
        const float v = bar->value();
        // Covers a tenth of the remaining way: a bar at 0.30 heading for 0.25 moves to 0.295.
        bar->SetValue(v + (pos[static_cast<size_t>(centred)] - v) * kGlide);
    }

    // Looked up again because the held branch may just have changed scrollPos.
    const int centred = WindowOf(scrollPos, n);
    // On a window border no item is chosen, and the items keep the scales they have.
    if (centred < 0) return;
    for (int i = 0; i < n; ++i) {
        engine::Transform* item = content.GetChild(i);
        if (!item) continue;
        const float target = i == centred ? 1.0f : kSmallScale;
        engine::Vector3 s = item->localScale();
        // An item growing from 0.6 goes to 0.64 and then 0.676, with smaller steps as it nears
        // full size.
        s.x += kGlide * (target - s.x);
        s.y += kGlide * (target - s.y);
        s.z = 0;
        item->SetLocalScale(s);
    }
}

}  // namespace game
