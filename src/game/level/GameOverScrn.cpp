#include "game/level/GameOverScrn.h"

#include "game/ui/ButtonFlicker.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/level/GlobalGameSettings.h"
#include "game/input/InputManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace game {

FB_REGISTER_COMPONENT(GameOverScrn)

void GameOverScrn::describe(engine::TypeBuilder<GameOverScrn>& t) {
    t.field("text", &GameOverScrn::text)
        .field("subtext", &GameOverScrn::subtext)
        .field("TextRestart", &GameOverScrn::TextRestart)
        .field("TextNextLevel", &GameOverScrn::TextNextLevel)
        .field("ColorTransition", &GameOverScrn::ColorTransition)
        .field("speed", &GameOverScrn::speed)
        .field("restartInProgress", &GameOverScrn::restartInProgress)
        .op("skip", &GameOverScrn::skip);
}

void GameOverScrn::OnEnable() {
    InputManager::onInputEvent.Subscribe(this, &GameOverScrn::OnInputEvent);
    if (engine::Text* label = subtext.get())
        label->text = restarts() ? TextRestart : TextNextLevel;
    else
        engine::Log("no subtext assigned");
    restartInProgress = false;
    shownFrame_ = time().frameCount;
}

void GameOverScrn::OnDisable() {
    InputManager::onInputEvent.UnsubscribeAll(this);
    UISceneLoader::OnDisable();
}

bool GameOverScrn::lastLevelReached() const {
    const int n = static_cast<int>(GlobalGameSettings::LevelData.size());
    return GlobalGameSettings::currentLevelId == engine::Mathf::Clamp(n - 1, 0, n);
}

std::string GameOverScrn::GetNextSceneName() const {
    const int next = GlobalGameSettings::currentLevelId + 1;
    if (next < 0 || next >= static_cast<int>(GlobalGameSettings::LevelData.size())) return {};
    return GlobalGameSettings::LevelData[static_cast<size_t>(next)].sceneToLoad;
}

bool GameOverScrn::restarts() const {
    // A lost level is played again: the levels of the list open one by one as they are won, so
    // a defeat never skips ahead. (A level id that is not a position of the list would have no
    // next level either.)
    return true;
}

void GameOverScrn::choose() {
    if (restarts())
        LoadLevel(world().sceneName(), GlobalGameSettings::currentLevelId);
    else
        LoadLevel(GetNextSceneName(), GlobalGameSettings::currentLevelId + 1);
}

void GameOverScrn::OnInputEvent(const std::string&, BUTTONSTATE) { choose(); }

void GameOverScrn::skip() { choose(); }

void GameOverScrn::LoadLevel(const std::string& sceneName, int levelId) {
    if (restartInProgress) return;
    restartInProgress = true;
    GlobalAudioPlayer::PlaySFX("ButtonStart");
    if (auto* flicker = GetComponentInChildren<ButtonFlicker>()) flicker->StartButtonFlicker();
    GlobalGameSettings::currentLevelId = levelId;
    LoadScene(sceneName);
}

void GameOverScrn::Update() {
    if (engine::Text* label = text.get(); label && label->gameObject().activeInHierarchy())
        label->color = ColorTransition.Evaluate(engine::Mathf::PingPong(time().time * speed, 1.0f));
    auto* input = world().GetSubsystem<engine::Input>();
    if (!input) return;
    // The touch or key that brought the screen up is not its answer.
    if (time().frameCount == shownFrame_) return;
    // Any finger that went down this frame, even one already lifted again (a quick tap).
    const bool pointerDown = input->anyTouchBegan();
    // "Any key" as the prompt says: on a desktop the keys otherwise work the on-screen controls,
    // which this screen hides, so Return alone would leave every other key dead.
    if (pointerDown || input->anyKeyDown()) OnInputEvent("AnyKey", BUTTONSTATE::PRESS);
}

}  // namespace game
