/*
 * Fades an image by moving its alpha in a routine that waits, steps once a frame and then sets the
 * exact end value.
 */
#include "frame/UIFader.h"

namespace game {

FB_REGISTER_COMPONENT(UIFader)

void UIFader::describe(engine::TypeBuilder<UIFader>& t) { t.field("img", &UIFader::img); }

void UIFader::Fade(FADE fadeDir, float fadeDuration, float StartDelay) {
    if (!img) return;
    // The image acts as a cover: FadeIn takes it from opaque to clear and then disables it, while
    // FadeOut ends opaque and leaves it enabled.
    if (fadeDir == FADE::FadeIn)
        StartCoroutine(FadeCoroutine(1, 0, fadeDuration, StartDelay, true), "FadeCoroutine");
    else if (fadeDir == FADE::FadeOut)
        StartCoroutine(FadeCoroutine(0, 1, fadeDuration, StartDelay, false), "FadeCoroutine");
}

namespace {
// Counts a fade for as long as its routine exists, however it ends.
struct FadeCount {
    int& count;
    explicit FadeCount(int& c) : count(c) { ++count; }
    ~FadeCount() { --count; }
    FadeCount(const FadeCount&) = delete;
    FadeCount& operator=(const FadeCount&) = delete;
};
}  // namespace

engine::Routine UIFader::FadeCoroutine(float From, float To, float Duration, float StartDelay, bool DisableOnFinish) {
    FadeCount running(activeFades_);
    co_await engine::WaitSeconds{StartDelay};
    engine::Image* image = img.get();
    if (!image) co_return;
    engine::Color c = image->color;
    image->SetEnabled(true);
    c.a = From;
    image->color = c;
    float t = 0;
    while (t < 1.0f) {
        // The image can go away between frames, so it is looked up again after each wait.
        if (!(image = img.get())) co_return;
        image->color.a = engine::Mathf::LerpUnclamped(From, To, t);
        // A zero duration ends at the next frame instead of dividing by zero.
        t = Duration > 0 ? t + time().deltaTime / Duration : 1.0f;
        co_await engine::NextFrame{};
    }
    if (!(image = img.get())) co_return;
    // The loop ends without drawing t at 1 or beyond, so the end alpha is written here.
    image->color.a = To;
    image->SetEnabled(!DisableOnFinish);
}

}  // namespace game
