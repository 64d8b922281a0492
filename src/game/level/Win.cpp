/*
 * Turns a won level into a recorded result, filled labels and a trophy reward. OnEnable rates and
 * records the win before it fills the labels, while the coroutine begun by Start waits for the
 * fade and a reading pause and then asks for an ad. Next and Map are the two ways out and share
 * paid_, so the reward is added once, whichever is pressed first.
 */
#include "game/level/Win.h"

#include <algorithm>
#include <string>

#include "game/ads/Admob.h"
#include "game/ads/AdsDuration.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/Progress.h"
#include "game/fight/unit/HealthSystem.h"
#include "game/level/LevelFlow.h"
#include "game/ui/UIFader.h"
#include "platform/services/Services.h"

namespace game {

FB_REGISTER_COMPONENT(Win)

void Win::describe(engine::TypeBuilder<Win>& t) {
    t.field("coinsLabel", &Win::coinsLabel)
        .field("trophiesLabel", &Win::trophiesLabel)
        .field("levelLabel", &Win::levelLabel)
        .field("stars", &Win::stars)
        .field("starsWon", &Win::starsWon)
        .op("Next", &Win::Next)
        .op("Map", &Win::Map)
        .op("Ads", &Win::Ads);
}

int Win::StarsForHealth(float share) {
    // Both bounds are inclusive: a share of 0.66 gives 3 stars, 0.5 gives 2, and 0.2 or even 0
    // still gives 1.
    if (share >= 0.66f) return 3;
    if (share >= 0.33f) return 2;
    return 1;
}

void Win::Start() { StartCoroutine(AdsOnceRead(), "AdsOnceRead"); }

engine::Routine Win::AdsOnceRead() {
    // The fade that brings the screen in, then the time to read it: no ad covers "YOU WIN!"
    // before the player has seen it.
    co_await engine::WaitUntil{[this] {
        // Looked up at each check, so a scene without a fader does not hold the wait.
        UIFader* fader = FindObjectOfType<UIFader>();
        return !fader || fader->activeFades() == 0;
    }};
    shownAt_ = time().realtimeSinceStartup;
    co_await engine::WaitRealtime{engine::Services::Of(world()).ads().settings().resultReadSeconds};
    Ads();
}

double Win::shownFor() const { return shownAt_ < 0 ? -1.0 : time().realtimeSinceStartup - shownAt_; }

void Win::OnEnable() {
    // Stars by the health kept; a level without a fighter's health (the red-light field) counts
    // as a clean win unless its own ending recorded a result first.
    int result = 3;
    if (engine::GameObject* player = world().FindWithTag("Player"))
        if (auto* health = player->GetComponent<HealthSystem>(); health && health->MaxHp > 0)
            result = StarsForHealth(health->Percentage());
    LevelFlow::RecordWin(world(), result);
    // With 2 stars won, indices 0 and 1 are switched on and the rest off; an empty slot is skipped
    // but still counts as a place.
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::GameObject* s = stars[i].get()) s->SetActive(static_cast<int>(i) < result);
    starsWon = result;
    if (engine::Text* l = coinsLabel.get()) {
        const int earned = LevelFlow::CoinsEarnedHere(world());
        std::string shown = std::to_string(earned);
        // A negative amount already has its minus sign from to_string.
        if (earned >= 0) shown.insert(0, 1, '+');
        l->text = shown;
    }
    if (engine::Text* l = trophiesLabel.get()) {
        std::string shown = std::to_string(kLevelReward);
        shown.insert(0, 1, '+');
        l->text = shown;
    }
    if (engine::Text* l = levelLabel.get()) {
        const LevelData* level = LevelFlow::Current();
        std::string shown = "LEVEL ";
        shown += std::to_string(Progress::Level(world()));
        if (level && !level->place.empty()) shown += " - " + (level->isRedLight() ? std::string("RED LIGHT") : level->place);
        l->text = shown;
    }
}

void Win::Next() {
    if (loadInProgress() || paid_) return;
    // Set before the reward and the load, so a second press, or one after Map has paid, ends at
    // the check above.
    paid_ = true;
    if (Admob* network = Admob::Instance.get()) network->showInterstitial();
    Progress::AddTrophies(world(), kLevelReward);
    GlobalAudioPlayer::PlaySFX("ButtonStart");
    LevelFlow::Next(world(), *this);
    Ads();
}

void Win::Map() {
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    // After Next has paid, the map still opens but adds no trophies.
    if (!paid_) {
        paid_ = true;
        Progress::AddTrophies(world(), kLevelReward);
    }
    LevelFlow::OpenMap(world());
}

void Win::Ads() { game::Ads(*this); }

}  // namespace game
