#pragma once
// What the UI's event dispatch tells components about a finger (or the mouse, which is one
// more finger), and the interfaces components implement to hear it.
//
// For each finger the dispatcher picks, at the moment it goes down, the topmost raycast target
// under it (see UiSubsystem) and walks up from there to find the receivers:
//   press   the nearest object with an IPointerDownHandler (else one with IPointerClickHandler)
//   drag    the nearest object with an IDragHandler
// Those receivers keep the finger until it lifts, wherever it moves. Sequence per finger:
//   OnInitializePotentialDrag (drag receiver, at the press)
//   OnPointerDown (press receiver)
//   OnBeginDrag, OnDrag..., OnEndDrag (drag receiver, once the finger moves)
//   OnPointerUp (press receiver), then OnPointerClick when the finger lifts over the same
//   click receiver it went down on. Lifting elsewhere, or a cancelled touch, gives no click.
// When the drag receiver is not the press receiver (a button inside a scrolling list), dragging
// starts only after the finger has moved dragThreshold pixels; then the press receiver gets its
// OnPointerUp at once and loses the click, so a list can be scrolled by touching its buttons.
//
// Every component of the receiving object that implements the interface is called, if it is
// active and enabled. Positions are screen pixels, origin bottom-left.

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // now
    Vector2 delta;          // since the previous event of this finger
    Vector2 pressPosition;  // where the finger went down
    Ref<GameObject> pointerPress;  // the press receiver (empty once it gave the finger up)
    Ref<GameObject> pointerDrag;   // the drag receiver
    Ref<GameObject> pointerClick;  // the click receiver chosen at the press
    Ref<GameObject> pressRaycast;  // the raycast target hit at the press
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

// At the press, to the drag receiver (before any movement): the place to stop inertia.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
