#include "game/ui/UIFader.h"

namespace game {

FB_REGISTER_COMPONENT(UIFader)

void UIFader::describe(engine::TypeBuilder<UIFader>& t) { t.field("img", &UIFader::img); }

void UIFader::Fade(FADE fadeDir, float fadeDuration, float StartDelay) {
    if (!img) return;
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
    // Towards clear, the view is revealed: covered at once (no glimpse of the screen before the
    // delay, no flash to black after it), and the screen under it takes touches the whole time.
    // Towards opaque (a scene about to change), the image catches touches once it is drawn.
    const bool revealing = To < From;
    engine::Image* image = img.get();
    if (revealing && image) {
        image->SetEnabled(true);
        image->raycastTarget = false;
        image->color.a = From;
    }
    co_await engine::WaitSeconds{StartDelay};
    if (!(image = img.get())) co_return;
    engine::Color c = image->color;
    image->SetEnabled(true);
    image->raycastTarget = !revealing;
    c.a = From;
    image->color = c;
    float t = 0;
    while (t < 1.0f) {
        if (!(image = img.get())) co_return;
        image->color.a = engine::Mathf::LerpUnclamped(From, To, t);
        // A zero duration ends at the next frame instead of dividing by zero.
        t = Duration > 0 ? t + time().deltaTime / Duration : 1.0f;
        co_await engine::NextFrame{};
    }
    if (!(image = img.get())) co_return;
    image->color.a = To;
    image->SetEnabled(!DisableOnFinish);
}

}  // namespace game
