#pragma once
// Turns the frame's touches into pointer events on UI objects, one pointer per finger (see
// PointerEvents.h for the sequence and the rules). Runs headless the same as in a window: it
// reads the Input service's touches and asks a raycast function what lies under a point.
//
// Each finger is followed from the frame it begins; a finger first seen already moving (held
// across a scene load) is ignored until it lifts. A finger that goes down and up within one
// frame (a scripted tap) gets its down, up and click in that frame; a touch's press position
// is where it began even when it moved in the same frame.

#include <functional>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class PointerDispatcher {
public:
    using Raycast = std::function<GameObject*(Vector2 screenPoint)>;

    // Screen pixels a finger must move before a drag takes it away from a different press
    // receiver (a button inside a scrolling list).
    float dragThreshold = 10.0f;

    void Process(const std::vector<Touch>& touches, const Raycast& raycast);
    // Forgets every finger without sending anything (the objects are going away).
    void Reset() { pointers_.clear(); }

    // The state of a finger that is down and followed; null when there is none.
    const PointerEventData* Find(int pointerId) const;
    size_t activePointers() const { return pointers_.size(); }

private:
    struct Pointer {
        PointerEventData data;
        bool seen = false;     // among this frame's touches
        bool pressed = false;  // went through Press (so it is owed a release)
        bool inert = false;    // followed only to notice when it lifts
    };
    Pointer* find(int id);
    void Press(PointerEventData& e, Vector2 position, const Raycast& raycast);
    void Move(PointerEventData& e, Vector2 position);
    void Release(PointerEventData& e, Vector2 position, bool canceled, const Raycast& raycast);

    std::vector<Pointer> pointers_;
};

}  // namespace engine
