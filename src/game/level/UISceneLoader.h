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

    // True for exactly as long as the load sequence runs: a disabled component's sequence goes
    // on and keeps the guard closed; deactivating its object stops the sequence and opens it.
    bool loadInProgress() const { return loadSceneInProgress; }

    static void describe(engine::TypeBuilder<UISceneLoader>& t);

private:
    bool loadSceneInProgress = false;
};

}  // namespace game
