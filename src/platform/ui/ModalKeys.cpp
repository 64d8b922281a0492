/*
 * Lets key presses answer the front panel by clicking one of its buttons. Enabled panels enter a
 * class-wide list shared by every world, and each one's Update compares itself with the others
 * there to decide whether it is in front. The panel that answers marks the frame as consumed for
 * its world, which stops the other panels' Updates.
 */
#include "platform/ui/ModalKeys.h"

#include <algorithm>
#include <vector>

#include "platform/core/ClassWide.h"
#include "platform/input/Input.h"
#include "platform/ui/ScreenReserve.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSubsystem.h"

namespace engine {

FB_REGISTER_COMPONENT(ModalKeys)

namespace {

struct Registry {
    std::vector<ModalKeys*> live;
    long long shown = 0;               // a counter: which panel came up last
    const World* consumedWorld = nullptr;
    long long consumedFrame = -1;
};
FB_CLASS_WIDE(registry, Registry)

bool pressed(const Input& input, std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (input.GetKeyDown(k)) return true;
    return false;
}

// On screen and not covered there by something else (a fade, another panel).
bool reachable(const World& world, Button* b) {
    if (!b || !b->interactable || !b->gameObject().activeInHierarchy()) return false;
    auto* ui = const_cast<World&>(world).GetSubsystem<UiSubsystem>();
    Vector2 centre;
    if (!ui || !ui->ElementCentre(b->gameObject(), centre)) return false;
    // Only the centre point is tested, so a button overlapped just at an edge still answers. A hit
    // on something below the button, such as its label, counts too.
    GameObject* hit = ui->Raycast(centre);
    return hit && hit->transform().IsChildOf(b->transform());
}

}  // namespace

void ModalKeys::describe(TypeBuilder<ModalKeys>& t) {
    t.field("confirm", &ModalKeys::confirm).field("cancel", &ModalKeys::cancel);
}

void ModalKeys::ConsumeFrame(const World& world) {
    registry.consumedWorld = &world;
    registry.consumedFrame = world.time.frameCount;
}

bool ModalKeys::FrameConsumed(const World& world) {
    return registry.consumedWorld == &world && registry.consumedFrame == world.time.frameCount;
}

void ModalKeys::OnEnable() {
    registry.live.push_back(this);
    shownAt_ = ++registry.shown;
}

// The list holds raw pointers that topmost() dereferences, so a panel must leave it here.
void ModalKeys::OnDisable() { std::erase(registry.live, this); }

int ModalKeys::sortOrder() const {
    const auto* rt = dynamic_cast<const RectTransform*>(&transform());
    const Canvas* c = rt ? rt->rootCanvas() : nullptr;
    return c ? c->sortOrder : 0;
}

bool ModalKeys::topmost() const {
    for (const ModalKeys* other : registry.live) {
        if (other == this || &other->world() != &world() || !other->gameObject().activeInHierarchy()) continue;
        const int a = sortOrder(), b = other->sortOrder();
        // Of two panels at order 10 with shownAt_ 3 and 5, the second answers; the counter never
        // repeats, so ties cannot remain.
        if (b > a || (b == a && other->shownAt_ > shownAt_)) return false;
    }
    return true;
}

void ModalKeys::Update() {
    auto* input = world().GetSubsystem<Input>();
    if (!input || FrameConsumed(world())) return;
    const bool yes = pressed(*input, {KeyCode::Return, KeyCode::Space, KeyCode::JoystickA});
    const bool no = pressed(*input, {KeyCode::Escape, KeyCode::JoystickB});
    if (!yes && !no) return;
    if (ScreenReserve::Covered(world()) || !topmost()) return;
    // When both kinds of key go down in one frame, confirm wins and cancel is not tried.
    Button* b = (yes ? confirm : cancel).get();
    if (!reachable(world(), b)) return;
    // Must precede Click: its handlers may enable another panel whose Update still runs this frame
    // and sees the same key down.
    ConsumeFrame(world());
    b->Click();
}

}  // namespace engine
