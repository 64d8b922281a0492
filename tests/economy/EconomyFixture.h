#pragma once
// Scenes for the coin and shop tests, built from small JSON snippets, with the coin counters
// reset before and after each case.

#include <string>

#include "../frame/GameFixture.h"
#include "economy/CoinsMAnager2.h"
#include "economy/CoinsManager.h"
#include "platform/store/Prefs.h"

namespace game::testing {

class EconomyFixture : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        CoinsManager::ResetStatics();
        CoinsMAnager2::ResetStatics();
    }
    void TearDown() override {
        CoinsManager::ResetStatics();
        CoinsMAnager2::ResetStatics();
        GameFixture::TearDown();
    }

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
