#pragma once
// The big "RED LIGHT" / "GREEN LIGHT" banner of a red-light level. It reads the light the doll
// and the stick's check read ("redgreen3": 3 red, 1 green), so it can never disagree with the
// rule that eliminates the player: each change of that key pops the banner in, holds it and
// fades it out. It also tells the light once when the round begins for the player (the HUD
// screen is up and the view has faded in from black), so a player who presses PLAY during a
// red is told at once. Behind any other screen, in the dark of a fade or while the game is
// paused it keeps quiet, and tells the light again when the round is back.
//
// It stays away for good once the run is over: the player eliminated or at the finish, or the
// clock run out (the final red is no signal to stop any more). It runs after the player in the
// frame, so it sees an elimination or a finish in the frame it happens.
//
// The banner sits between the doll and the player and is as wide as the canvas allows, so it
// fits a phone held either way; it is not a touch target.

#include <string>

#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

class PlayerCombat;
class UIManager;

class LightBanner : public engine::Component {
    FB_COMPONENT(LightBanner, engine::Component)
public:
    static constexpr int kOrder = 100;  // after the player's own update

    engine::Ref<engine::GameObject> banner;  // shown while the banner is up
    engine::Ref<engine::CanvasGroup> group;  // faded; on the banner when empty
    engine::Ref<engine::Image> plate;        // takes the light's colour
    engine::Ref<engine::Text> label;         // the words
    engine::Ref<engine::Text> shadow;        // optional: the words again, dark, offset below

    std::string redText = "RED LIGHT";
    std::string greenText = "GREEN LIGHT";
    engine::Color redColor{0.88f, 0.12f, 0.18f, 0.94f};
    engine::Color greenColor{0.08f, 0.66f, 0.28f, 0.94f};
    float inTime = 0.18f;    // seconds of the pop in
    float holdTime = 1.2f;   // seconds fully shown
    float outTime = 0.35f;   // seconds of the fade out
    float popScale = 1.45f;  // size at the start of the pop, easing to 1
    float maxWidth = 640;    // canvas units
    float margin = 16;       // canvas units kept free on each side on a narrow screen
    std::string hudScreen = "HUD";  // the screen of the running round

    // The words shown now; empty while the banner is away.
    const std::string& shownText() const { return shown_; }
    // Seconds since the banner last popped in.
    float age() const { return age_; }

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<LightBanner>& t);

private:
    void show(int light);
    void hide();
    void animate();
    bool runOver();
    bool roundOnScreen();
    void fit();

    engine::Ref<PlayerCombat> player_;
    engine::Ref<UIManager> ui_;
    int light_ = 0;      // the light last seen (3 or 1)
    bool onScreen_ = false;
    bool over_ = false;
    std::string shown_;
    float age_ = 0;
};

}  // namespace game
