#pragma once
// Scenes for the coin and shop tests, built from small JSON snippets.

#include <string>

#include "../frame/GameFixture.h"
#include "platform/store/Prefs.h"

namespace game::testing {

class EconomyFixture : public GameFixture {
public:
    engine::Prefs& prefs() { return world->prefs(); }
    int Pref(const std::string& key) { return prefs().GetInt(key); }
    void SetPref(const std::string& key, int value) { prefs().SetInt(key, value); }
    void SetBalance(int best) {
        SetPref("Best", best);
        SetPref("Best2", best);
    }
    bool Active(const std::string& path) {
        engine::GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go && go->activeSelf();
    }
};

}  // namespace game::testing
