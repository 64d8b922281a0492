#pragma once
// A scrolling view: `content` (a child of `viewport`, usually larger than it) is dragged inside
// the viewport. Put a RectMask on the viewport to clip the content to it.
//
//   movementType  Unrestricted: the content goes anywhere; Clamped: its edges never come inside
//                 the viewport's; Elastic: it can be pulled past the edges with growing
//                 resistance and springs back (smoothing time `elasticity` seconds)
//   inertia       after a release the content glides on, its speed falling by the factor
//                 decelerationRate per second
//   scroll bars   show the position and size of the view, and move the content when they are
//                 dragged or set
//
// normalizedPosition is 0 at the left/bottom end and 1 at the right/top end of each axis (0
// when the content does not overflow). Motion runs on unscaled time, so lists scroll while the
// game is paused. Drags that begin on a button inside the list scroll the list once the finger
// has moved past the drag threshold (and the button then gives up its click).

#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

}  // namespace engine

FB_ENUM_NAMES(engine::ScrollMovement, {"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2})

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    FB_COMPONENT(ScrollRect, Component)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;

    static void describe(TypeBuilder<ScrollRect>& t);

    Vector2 velocity() const { return velocity_; }  // canvas units per second
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    // Stops gliding and springing.
    void StopMovement() { velocity_ = {}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* View() const;
    // The content's bounds in the viewport's local space (grown to the view's size along an
    // axis where it is smaller, about its pivot).
    bool Bounds(Box& view, Box& contentBox) const;
    // How far the content must move so that, after moving by `delta`, its edges are outside the
    // view's (zero where they already are or the axis does not scroll).
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentPosition(Vector2 anchored);
    void UpdateScrollbars();
    void Subscribe();
    void Unsubscribe();

    Vector2 velocity_;
    bool dragging_ = false;
    int dragPointer_ = -1;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    // The scroll bars whose onValueChanged we listen to, and the tokens to stop.
    Ref<Scrollbar> hSubscribed_, vSubscribed_;
    uint64_t hToken_ = 0, vToken_ = 0;
    bool updatingBars_ = false;
};

}  // namespace engine
