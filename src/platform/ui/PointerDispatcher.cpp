#include "platform/ui/PointerDispatcher.h"

#include <algorithm>

#include "platform/core/World.h"

namespace engine {
namespace {

template <class I>
bool Handles(const GameObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The nearest object at or above `go` with an active, enabled component implementing I.
template <class I>
GameObject* HandlerAbove(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (Handles<I>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls every active, enabled component of `go` implementing I. Handlers may add or disable
// components (or deactivate objects) as they run, so the receivers are gathered first and each
// is checked again just before its call.
template <class I, class F>
void Execute(GameObject* go, F&& call) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Component*> receivers;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) receivers.push_back(c.get());
    for (Component* c : receivers)
        if (c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
}

}  // namespace

PointerDispatcher::Pointer* PointerDispatcher::find(int id) {
    for (Pointer& p : pointers_)
        if (p.data.pointerId == id) return &p;
    return nullptr;
}

const PointerEventData* PointerDispatcher::Find(int id) const {
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == id && p.pressed) return &p.data;
    return nullptr;
}

void PointerDispatcher::Press(PointerEventData& e, Vector2 position, const Raycast& raycast) {
    int id = e.pointerId;
    e = PointerEventData{};
    e.pointerId = id;
    e.position = e.pressPosition = position;
    GameObject* hit = raycast(position);
    e.pressRaycast = hit;
    e.pointerDrag = HandlerAbove<IDragHandler>(hit);
    e.pointerClick = HandlerAbove<IPointerClickHandler>(hit);
    if (GameObject* drag = e.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(e); });
    GameObject* press = HandlerAbove<IPointerDownHandler>(hit);
    if (press) Execute<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(e); });
    else press = e.pointerClick.get();
    e.pointerPress = press;
    e.eligibleForClick = press != nullptr;
}

void PointerDispatcher::Move(PointerEventData& e, Vector2 position) {
    e.delta = position - e.position;
    e.position = position;
    if (e.delta == Vector2{}) return;
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging) {
        GameObject* press = e.pointerPress.get();
        bool takesOver = press && press != drag;
        if (takesOver && Vector2::Distance(position, e.pressPosition) < dragThreshold) return;
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(e); });
        if (takesOver) {
            Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(e); });
            e.pointerPress = nullptr;
            e.eligibleForClick = false;
        }
    }
    Execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(e); });
}

void PointerDispatcher::Release(PointerEventData& e, Vector2 position, bool canceled, const Raycast& raycast) {
    if (position != e.position) Move(e, position);
    e.delta = {};
    // What lies under the finger is decided before the up handler can change the screen.
    GameObject* under = canceled ? nullptr : HandlerAbove<IPointerClickHandler>(raycast(position));
    GameObject* press = e.pointerPress.get();
    if (press) Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(e); });
    GameObject* click = e.pointerClick.get();
    if (!canceled && e.eligibleForClick && press && click && click == under)
        Execute<IPointerClickHandler>(click, [&](auto& h) { h.OnPointerClick(e); });
    if (e.dragging)
        if (GameObject* drag = e.pointerDrag.get()) Execute<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.eligibleForClick = false;
}

void PointerDispatcher::Process(const std::vector<Touch>& touches, const Raycast& raycast) {
    for (Pointer& p : pointers_) p.seen = false;
    for (const Touch& t : touches) {
        const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        Pointer* p = find(t.fingerId);
        if (!p) {
            pointers_.emplace_back();
            p = &pointers_.back();
            p->data.pointerId = t.fingerId;
            p->data.position = t.position;
            // First seen already moving: it was down before we could follow it (held across a
            // scene load). It stays inert until it lifts.
            p->inert = !lifted && t.phase != TouchPhase::Began;
        }
        p->seen = true;
        if (p->inert && t.phase != TouchPhase::Began) {
            if (lifted) std::erase_if(pointers_, [&](const Pointer& q) { return q.data.pointerId == t.fingerId; });
            continue;
        }
        // Handlers run while the finger is worked on and could, at worst, reset this list (a
        // scene switched at once): work on a copy, and put it back only if it is still there.
        PointerEventData e = p->data;
        const bool wasPressed = p->pressed;
        const Vector2 began = t.position - t.deltaPosition;
        if (t.phase == TouchPhase::Began) {
            if (wasPressed) Release(e, e.position, true, raycast);  // its end was never seen
            Press(e, began, raycast);
            Move(e, t.position);
        } else if (!lifted) {
            Move(e, t.position);
        } else {
            if (!wasPressed) {  // down and up within this frame
                Press(e, began, raycast);
                Move(e, t.position);
            }
            Release(e, t.position, t.phase == TouchPhase::Canceled, raycast);
        }
        if (lifted) {
            std::erase_if(pointers_, [&](const Pointer& q) { return q.data.pointerId == t.fingerId; });
        } else if (Pointer* q = find(t.fingerId)) {
            q->data = e;
            q->pressed = true;
            q->inert = false;
        }
    }
    // Fingers that vanished without an end (input reset) are cancelled.
    for (size_t i = 0; i < pointers_.size();) {
        if (pointers_[i].seen) {
            ++i;
            continue;
        }
        Pointer gone = pointers_[i];
        pointers_.erase(pointers_.begin() + static_cast<long>(i));
        if (gone.pressed) Release(gone.data, gone.data.position, true, raycast);
    }
}

}  // namespace engine
