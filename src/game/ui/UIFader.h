#pragma once
// The full-screen fade of a UI: fades the alpha of one image (black is expected) in or out,
// after a delay, in game time. A fade-in covers the view from the moment it is asked for, never
// takes touches, and ends with a clear, disabled image; a fade-out ends with an opaque, enabled
// image that takes touches. Only the alpha changes. A new fade does not stop the ones already running: each writes the alpha
// every frame, the last to write wins, and each ends on its own schedule.

#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace game {

enum class FADE { FadeIn = 0, FadeOut = 1 };

class UIFader : public engine::Component {
    FB_COMPONENT(UIFader, engine::Component)
public:
    engine::Ref<engine::Image> img;

    // Nothing without an image; values other than FadeIn and FadeOut do nothing.
    void Fade(FADE fadeDir, float fadeDuration, float StartDelay);
    engine::Routine FadeCoroutine(float From, float To, float Duration, float StartDelay, bool DisableOnFinish);
    // Fades started and not yet ended (or stopped).
    int activeFades() const { return activeFades_; }

    static void describe(engine::TypeBuilder<UIFader>& t);

private:
    int activeFades_ = 0;
};

}  // namespace game

FB_ENUM_NAMES(game::FADE, {"FadeIn", 0}, {"FadeOut", 1})
