#include "game/level/UISceneLoader.h"

#include "game/ui/UIFader.h"

namespace game {

FB_REGISTER_COMPONENT(UISceneLoader)

namespace {
constexpr float kFadeOutDuration = 0.4f;
constexpr float kFadeOutDelay = 0.4f;
constexpr float kLoadDelay = 1.0f;
}  // namespace

void UISceneLoader::describe(engine::TypeBuilder<UISceneLoader>& t) {
    t.op("LoadScene", &UISceneLoader::LoadScene);
}

void UISceneLoader::LoadScene(const std::string& sceneName) {
    if (loadSceneInProgress) return;
    StartCoroutine(LoadSceneCoroutine(sceneName), "LoadSceneCoroutine");
}

namespace {
// Holds a loader's guard closed while the sequence exists, however it ends (done or stopped).
struct LoadGuard {
    engine::Ref<UISceneLoader> loader;
    bool& flag;
    LoadGuard(UISceneLoader* l, bool& f) : loader(l), flag(f) { flag = true; }
    ~LoadGuard() {
        if (loader) flag = false;
    }
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;
};
}  // namespace

engine::Routine UISceneLoader::LoadSceneCoroutine(std::string sceneName) {
    LoadGuard guard(this, loadSceneInProgress);
    if (UIFader* fader = FindObjectOfType<UIFader>()) fader->Fade(FADE::FadeOut, kFadeOutDuration, kFadeOutDelay);
    co_await engine::WaitSeconds{kLoadDelay};
    // An unknown name is logged by the world and the running scene stays (behind the black
    // image); the loader then accepts a new load.
    world().LoadScene(sceneName);
}

}  // namespace game
