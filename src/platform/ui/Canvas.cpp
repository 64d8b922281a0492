/*
 * Scales and places a canvas for the world's screen. ScaleFor is the bare calculation; scaleFactor
 * and size feed it the current screen. UpdateLayout writes the outcome to the RectTransform and
 * records its inputs in laidOutFor_, which LayoutOutdated compares with the present ones. Awake
 * tries to give the object a RectTransform, and OnEnable relies on it: without one the canvas is
 * neither registered with UiSubsystem nor laid out.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/ui/UiSubsystem.h"

namespace engine {

FB_REGISTER_COMPONENT(Canvas)

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("expandToFit", &Canvas::expandToFit)
        .field("sortOrder", &Canvas::sortOrder);
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match, bool expandToFit) {
    // A degenerate screen or reference (zero, negative, not a number) would poison every
    // position below the canvas; draw at 1:1 instead.
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
    // A match that is not finite counts as 0, which matches the width.
    match = Mathf::Clamp01(std::isfinite(match) ? match : 0.0f);
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    // The logarithm keeps order, so the smaller log is the smaller ratio. A 1920x1440 screen over
    // 1280x720 has ratios 1.5 and 2: the scale is 1.5 and the canvas 1280x960.
    if (expandToFit) return std::exp2(std::min(logW, logH));
    // For the same screen, match 1 gives 2 (a 960x720 canvas) and match 0.5 gives the geometric
    // mean, about 1.73.
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
    const Screen& s = world().screen;
    return ScaleFor({static_cast<float>(s.width), static_cast<float>(s.height)}, referenceResolution,
                    matchWidthOrHeight, expandToFit);
}

Vector2 Canvas::size() const {
    const Screen& s = world().screen;
    float k = scaleFactor();
    return {static_cast<float>(s.width) / k, static_cast<float>(s.height) / k};
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

RectTransform& Canvas::rectTransform() const {
    auto* r = dynamic_cast<RectTransform*>(&transform());
    if (!r) {
        // Only canvases with a RectTransform are ever registered and laid out.
        LogError("ui", "canvas '" + World::PathOf(gameObject()) + "' used without a RectTransform");
        std::abort();
    }
    return *r;
}

Canvas::LaidOutFor Canvas::Current() const {
    return {world().screen.width, world().screen.height, referenceResolution, matchWidthOrHeight, expandToFit};
}

// The recorded width and height start at -1, which no real screen has, so a canvas not yet laid
// out counts as outdated.
bool Canvas::LayoutOutdated() const { return !(laidOutFor_ == Current()); }

void Canvas::UpdateLayout() {
    // Must come before rectTransform(), which aborts when there is no RectTransform.
    if (!dynamic_cast<RectTransform*>(&transform())) return;
    // Recorded before the branch below, so that a nested canvas stops being outdated as well.
    laidOutFor_ = Current();
    RectTransform& rt = rectTransform();
    if (!isRootCanvas()) {
        rt.Rebuild();
        return;
    }
    const Screen& s = world().screen;
    float k = scaleFactor();
    Vector2 sz = size();
    // Only write what differs, so a still screen does not bump transform versions every frame.
    if (rt.anchorMin() != Vector2{} || rt.anchorMax() != Vector2{} || rt.pivot() != Vector2{0.5f, 0.5f} ||
        rt.sizeDelta() != sz)
        rt.Set({}, {}, {0.5f, 0.5f}, rt.anchoredPosition(), sz);
    Vector3 centre{static_cast<float>(s.width) * 0.5f, static_cast<float>(s.height) * 0.5f, 0};
    if (rt.rotation() != Quaternion::identity()) rt.SetRotation(Quaternion::identity());
    Vector3 parentScale = rt.parent() ? rt.parent()->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    // World scale is the parent's times the local one, so the parent's is divided out: for k = 2
    // under a parent scaled 0.5, the local scale is 4. A parent scale of 0 cannot be undone and
    // leaves the wanted value as it is.
    Vector3 wantScale{div(k, parentScale.x), div(k, parentScale.y), div(1.0f, parentScale.z)};
    if (rt.localScale() != wantScale) rt.SetLocalScale(wantScale);
    // The tolerance is 0.0001 pixel (squared, 1e-8), so rounding in the computed position does not
    // cause a write on each call.
    if ((rt.position() - centre).sqrMagnitude() > 1e-8f) rt.SetPosition(centre);
    // Comes last, so the elements are placed from the final size, scale and position.
    rt.Rebuild();
}

void Canvas::Awake() {
    if (!dynamic_cast<RectTransform*>(&transform()) && !gameObject().UseTransformType(RectTransform::StaticType()))
        LogWarning("ui", "canvas '" + World::PathOf(gameObject()) + "' cannot have a RectTransform: it draws nothing");
}

void Canvas::OnEnable() {
    if (!dynamic_cast<RectTransform*>(&transform())) return;
    if (auto* ui = world().GetSubsystem<UiSubsystem>()) ui->Register(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    if (auto* ui = world().GetSubsystem<UiSubsystem>()) ui->Unregister(this);
}

}  // namespace engine
