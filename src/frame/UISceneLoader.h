#pragma once
// Loads another scene behind a fade to black: the view goes black 0.8 s after the call and the
// scene changes 1.0 s after it (game time). While a load runs, further loads through the same
// component are ignored; another loader can still start one. Screens that change scene (the
// restart and reward screens) derive from it.

#include <string>

#include "platform/core/World.h"

namespace game {

class UISceneLoader : public engine::Component {
    FB_COMPONENT(UISceneLoader, engine::Component)
public:
    void LoadScene(const std::string& sceneName);
    engine::Routine LoadSceneCoroutine(std::string sceneName);

    bool loadInProgress() const { return loadSceneInProgress; }

    // Deactivation stops the load sequence; the loader is then idle again rather than stuck.
    void OnDisable() override;

    static void describe(engine::TypeBuilder<UISceneLoader>& t);

private:
    bool loadSceneInProgress = false;
};

}  // namespace game
