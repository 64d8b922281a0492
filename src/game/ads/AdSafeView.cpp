/*
 * Eases the camera's vertical lens shift each late update towards the banner lift, measured as a
 * share of the screen height.
 */
#include "game/ads/AdSafeView.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/AdSafeArea.h"

namespace game {

FB_REGISTER_COMPONENT(AdSafeView)

void AdSafeView::describe(engine::TypeBuilder<AdSafeView>& t) { t.field("easeSeconds", &AdSafeView::easeSeconds); }

float AdSafeView::target() const {
    const float h = static_cast<float>(world().screen.height);
    return h > 0 ? engine::AdSafeArea::LargestLiftPixels(world()) / h : 0.0f;
}

// A banner already up when the level starts: the view starts shifted.
void AdSafeView::Start() {
    if (auto* cam = GetComponent<engine::Camera>()) cam->lensShift.y = target();
}

void AdSafeView::LateUpdate() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    const float want = target();
    float& y = cam->lensShift.y;
    // With easeSeconds 0.3 and a frame of 0.02 s, k is 0.2, a fifth of the remaining gap; the cap
    // at 1 stops a long frame from overshooting.
    const float k = easeSeconds > 0 ? std::min(1.0f, time().unscaledDeltaTime * 3.0f / easeSeconds) : 1.0f;
    y += (want - y) * k;
    if (std::abs(want - y) < 1e-4f) y = want;
}

}  // namespace game
