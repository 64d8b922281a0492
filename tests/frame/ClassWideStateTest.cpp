// One call puts every piece of the game's class-wide state back to a fresh program's values.

#include <gtest/gtest.h>

#include "game/base/GlobalAudioPlayer.h"
#include "game/level/GlobalGameSettings.h"
#include "game/input/InputManager.h"
#include "game/input/UIJoystick.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/core/ClassWide.h"

namespace {

using namespace game;

// Two statics, one for each way of registering: a plain value and a reset with its own body.
struct Widget {
    static int uses;
    static bool ready;
};
// Defines the static as well as registering it; the reset brings it back to 0.
FB_CLASS_WIDE(Widget::uses, int)
bool Widget::ready = true;
// `ready` starts as true, which clearing to zero would not restore, so the body assigns it by
// hand.
FB_CLASS_WIDE_RESET(Widget) { Widget::ready = true; }

TEST(ClassWideState, OneCallResetsEveryRegisteredPiece) {
    // Each value set here differs from its fresh one, so a piece the reset passed over would fail
    // its check below.
    Widget::uses = 4;
    Widget::ready = false;
    InputManager::defendKeyDown = true;
    InputManager::onInputEvent.Subscribe([](const std::string&, BUTTONSTATE) {});
    InputManager::onDirectionInputEvent.Subscribe([](engine::Vector2, bool) {});
    HealthSystem::onHealthChange.Subscribe([](float, engine::GameObject*) {});
    UIJoystick::playAudio = true;
    GlobalGameSettings::currentLevelId = 3;
    GlobalGameSettings::LevelData.resize(2);

    // Runs every registered reset, and also drops the listeners subscribed above.
    engine::ResetClassWideState();

    EXPECT_EQ(Widget::uses, 0);
    EXPECT_TRUE(Widget::ready);
    EXPECT_FALSE(InputManager::defendKeyDown);
    EXPECT_TRUE(InputManager::onInputEvent.empty());
    EXPECT_TRUE(InputManager::onDirectionInputEvent.empty());
    EXPECT_TRUE(HealthSystem::onHealthChange.empty());
    EXPECT_FALSE(UIJoystick::playAudio);
    EXPECT_EQ(GlobalGameSettings::currentLevelId, 0);
    EXPECT_TRUE(GlobalGameSettings::LevelData.empty());
    EXPECT_FALSE(GlobalAudioPlayer::audioPlayer);
}

}  // namespace
